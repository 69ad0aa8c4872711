// Device-side paging of a loaded list for ListPager: only the current page's rows are handed
// to the table. A change of `resetKey` (the list's filters) goes back to page 1; a list that
// shrinks under the current page shows its last page.
import { useState } from 'react';

export const FIRST_ROWS_PER_PAGE = 10;

export function usePagedRows(rows, resetKey) {
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(FIRST_ROWS_PER_PAGE);
  const [pagedKey, setPagedKey] = useState(resetKey);
  if (pagedKey !== resetKey) {
    setPagedKey(resetKey);
    setPage(1);
  }
  const pages = Math.max(1, Math.ceil(rows.length / perPage));
  const currentPage = Math.min(page, pages);
  const offset = (currentPage - 1) * perPage;
  return {
    shown: rows.slice(offset, offset + perPage),
    offset,
    pager: {
      currentPage,
      totalItems: rows.length,
      itemsPerPage: perPage,
      onPageChange: setPage,
      onItemsPerPageChange: setPerPage,
    },
  };
}
