// Device-side paging of a loaded list for ListPager: only the current page's rows are handed
// to the table. A change of `resetKey` (the list's filters) goes back to page 1; a list that
// shrinks under the current page shows its last page. `total` is the list's length, or more
// while only its first rows are loaded.
import { useState } from 'react';

export const FIRST_ROWS_PER_PAGE = 10;

export function usePagedRows(rows, resetKey, total = rows.length) {
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(FIRST_ROWS_PER_PAGE);
  const [pagedKey, setPagedKey] = useState(resetKey);
  if (pagedKey !== resetKey) {
    setPagedKey(resetKey);
    setPage(1);
  }
  const pages = Math.max(1, Math.ceil(total / perPage));
  const currentPage = Math.min(page, pages);
  const offset = (currentPage - 1) * perPage;
  return {
    shown: rows.slice(offset, offset + perPage),
    offset,
    pager: {
      currentPage,
      totalItems: total,
      itemsPerPage: perPage,
      onPageChange: setPage,
      onItemsPerPageChange: setPerPage,
    },
  };
}
