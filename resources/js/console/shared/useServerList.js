// The one list hook of the console's server-paged tables: the list's query (page, rows per page,
// search, sort, filters), its selection, and the cloud's answer for the latest query.
//
//   const list = useServerList({ endpoint: API.platformStores, selectable: true });
//   <DataTable columns={columns} filters={filters} {...list.tableProps} />
//   list.writeAndReload({ confirmText, request, failurePrefix }); // a row's write, then reload
//
// - Only the latest request's answer is shown; an answer to an older query is dropped.
// - A failed load keeps the rows on screen and sets `loadError`, one line above the table.
// - `sortFlipsAlways`: a header click makes the column the sort column and flips the direction.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { confirmAndWrite, readFromCloud } from './cloudCalls.js';
import {
  initialQuery,
  queryParams,
  sortedBy,
  withFilter,
  withPage,
  withPerPage,
  withSearch,
} from './listQuery.js';

export const LIST_FAILED_TEXT = 'The list could not be refreshed; showing the last rows loaded.';

export function rowsOfAnswer(body) {
  return {
    rows: Array.isArray(body?.data) ? body.data : [],
    total: Math.max(0, Number(body?.total) || 0),
  };
}

export function useServerList({
  endpoint,
  sortBy,
  sortDir,
  perPage,
  selectable = false,
  sortFlipsAlways = false,
}) {
  const [query, setQuery] = useState(() => initialQuery({ sortBy, sortDir, perPage }));
  const [answer, setAnswer] = useState({ rows: [], total: 0 });
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState(null);
  const [selectedIds, setSelectedIds] = useState([]);
  const [reloads, setReloads] = useState(0);
  const latest = useRef(0);

  // Each control passes an update of the query, so two changes in one event (rows per page, then
  // page 1) both apply.
  const change = useCallback((update) => {
    setQuery(update);
    setSelectedIds([]);
  }, []);

  const paramsKey = JSON.stringify(queryParams(query));
  useEffect(() => {
    const ticket = (latest.current += 1);
    setLoading(true);
    const params = JSON.parse(paramsKey);
    readFromCloud(endpoint, params).then((result) => {
      if (ticket !== latest.current) return;
      if (result.ok) {
        const shown = rowsOfAnswer(result.data);
        setAnswer(shown);
        setLoadError(null);
        // Rows deleted from under the last page: show the page that now is the last.
        const lastPage = Math.max(1, Math.ceil(shown.total / params.per_page));
        if (shown.rows.length === 0 && params.page > lastPage) change((q) => withPage(q, lastPage));
      } else {
        console.error('Console list load failed:', result.message);
        setLoadError(`${LIST_FAILED_TEXT} ${result.message}`);
      }
      setLoading(false);
    });
  }, [endpoint, paramsKey, reloads, change]);

  const reload = useCallback(() => setReloads((n) => n + 1), []);
  const clearSelection = useCallback(() => setSelectedIds([]), []);

  // A write of a row (see confirmAndWrite); the list reloads only after it succeeded.
  const writeAndReload = useCallback(
    async (write) => {
      const result = await confirmAndWrite(write);
      if (result.ok) reload();
      return result;
    },
    [reload],
  );

  const tableProps = useMemo(
    () => ({
      data: answer.rows,
      total: answer.total,
      loading,
      loadError,
      currentPage: query.page,
      perPage: query.perPage,
      sortColumn: query.sortBy,
      sortDirection: query.sortDir,
      searchQuery: query.search,
      selectedFilters: query.filters,
      onPageChange: (page) => change((q) => withPage(q, page)),
      onPerPageChange: (n) => change((q) => withPerPage(q, n)),
      onSearchChange: (text) => change((q) => withSearch(q, text)),
      onFilterChange: (key, value) => change((q) => withFilter(q, key, value)),
      onSortChange: (key) => change((q) => sortedBy(q, key, { flipAlways: sortFlipsAlways })),
      ...(selectable ? { selectedIds, onSelectionChange: setSelectedIds } : {}),
    }),
    [answer, loading, loadError, query, change, selectable, selectedIds, sortFlipsAlways],
  );

  // Back to the first page (and a fresh load even when already there).
  const firstPage = useCallback(() => {
    change((q) => withPage(q, 1));
    reload();
  }, [change, reload]);

  return { tableProps, selectedIds, clearSelection, reload, writeAndReload, firstPage };
}
