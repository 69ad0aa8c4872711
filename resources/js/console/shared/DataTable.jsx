// The console's server-paged table. It holds no state: the page that owns it sends search, sort,
// filters and paging to the cloud and passes the answer in. `loadError` is the one line shown
// above the table when the latest load failed and the rows are the previous ones.
import { Inbox, Loader2 } from 'lucide-react';
import ListPager from '../../core/layouts/ListPager.jsx';
import DataTableHead from './DataTableHead.jsx';
import DataTableToolbar from './DataTableToolbar.jsx';
import { FailureLine } from './ui.jsx';
import { afterHeadClick, afterRowClick, headBoxState, isSelected } from './tableSelection.js';

const isMissing = (value) => value === undefined || value === null || value === '';

function cellContent(column, row) {
  const value = row[column.key];
  if (column.render) return column.render(value, row);
  return isMissing(value) ? '-' : String(value);
}

function StateRow({ span, children }) {
  return (
    <tr>
      <td colSpan={span} className="px-4 py-12 text-center text-sm text-slate-500">
        <div className="flex flex-col items-center gap-2">{children}</div>
      </td>
    </tr>
  );
}

export default function DataTable({
  columns = [],
  data = [],
  total = 0,
  currentPage = 1,
  perPage = 10,
  onPageChange,
  onPerPageChange,
  sortColumn,
  sortDirection,
  onSortChange,
  searchQuery = '',
  onSearchChange,
  filters = [],
  selectedFilters = {},
  onFilterChange,
  selectedIds = [],
  onSelectionChange,
  bulkActions = [],
  loading = false,
  loadError = null,
  emptyMessage = 'No records found',
  showSlNo = true,
}) {
  const selection = Boolean(onSelectionChange);
  const span = columns.length + (selection ? 1 : 0) + (showSlNo ? 1 : 0);
  const firstSerial = (currentPage - 1) * perPage + 1;

  let body;
  if (loading) {
    body = (
      <StateRow span={span}>
        <Loader2 className="h-6 w-6 animate-spin text-slate-400" aria-hidden="true" />
        Loading records...
      </StateRow>
    );
  } else if (data.length === 0) {
    body = (
      <StateRow span={span}>
        <Inbox className="h-6 w-6 text-slate-300" aria-hidden="true" />
        {emptyMessage}
      </StateRow>
    );
  } else {
    body = data.map((row, index) => {
      const selected = selection && isSelected(selectedIds, row.id);
      return (
        <tr
          key={row.id ?? index}
          className={`border-t border-slate-100 ${selected ? 'bg-teal-50' : 'hover:bg-slate-50'}`}
        >
          {selection && (
            <td className="py-3 pr-2 pl-4">
              <input
                type="checkbox"
                aria-label={`Select row ${firstSerial + index}`}
                checked={selected}
                onChange={() => onSelectionChange(afterRowClick(selectedIds, row.id))}
                className="h-4 w-4 rounded border-slate-300 accent-slate-900"
              />
            </td>
          )}
          {showSlNo && <td className="px-3 py-3 text-sm text-slate-500">{firstSerial + index}</td>}
          {columns.map((column) => (
            <td
              key={column.key || column.label}
              className={`px-3 py-3 text-sm text-slate-700 ${column.className ?? ''}`}
            >
              {cellContent(column, row)}
            </td>
          ))}
        </tr>
      );
    });
  }

  return (
    <div className="overflow-hidden rounded-xl border border-slate-200 bg-white shadow-sm">
      <DataTableToolbar
        searchQuery={searchQuery}
        onSearchChange={onSearchChange}
        filters={filters}
        selectedFilters={selectedFilters}
        onFilterChange={onFilterChange}
        selectedIds={selectedIds}
        bulkActions={bulkActions}
      />
      {loadError && <FailureLine className="border-b">{loadError}</FailureLine>}
      <div className="overflow-x-auto">
        <table className="w-full border-collapse">
          <DataTableHead
            columns={columns}
            selection={selection}
            headState={headBoxState(data, selectedIds)}
            onHeadClick={() => onSelectionChange(afterHeadClick(data, selectedIds))}
            showSlNo={showSlNo}
            sortColumn={sortColumn}
            sortDirection={sortDirection}
            onSortChange={onSortChange}
          />
          <tbody>{body}</tbody>
        </table>
      </div>
      <fieldset disabled={loading} className="contents">
        <ListPager
          currentPage={currentPage}
          totalItems={total}
          itemsPerPage={perPage}
          onPageChange={onPageChange}
          onItemsPerPageChange={onPerPageChange ?? (() => {})}
        />
      </fieldset>
    </div>
  );
}
