// Footer of the store's list pages: the rows shown, an optional rows-per-page choice, and
// previous and next page buttons. Paging happens on the device over the loaded list.
import { useId } from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { pageFigures } from './listPaging.js';

const DEFAULT_CHOICES = [10, 25, 50, 100];

export default function ListPager({
  currentPage = 1,
  totalItems = 0,
  itemsPerPage = 10,
  onPageChange,
  onItemsPerPageChange,
  pageSizeOptions = DEFAULT_CHOICES,
}) {
  const selectId = useId();
  const { pages, first, last } = pageFigures(currentPage, totalItems, itemsPerPage);

  const changeRows = (event) => {
    onItemsPerPageChange(Number(event.target.value));
    onPageChange?.(1);
  };

  const navButton =
    'flex h-8 w-8 items-center justify-center rounded-md border border-slate-200 bg-white text-slate-600 transition hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-40';
  return (
    <div className="flex flex-wrap items-center justify-between gap-3 border-t border-slate-200 bg-white px-4 py-3 text-sm text-slate-600">
      <div className="flex flex-wrap items-center gap-4">
        <span>
          Showing {first} to {last} of {totalItems} records
        </span>
        {onItemsPerPageChange && (
          <span className="flex items-center gap-2">
            <label htmlFor={selectId}>Rows per page:</label>
            <select
              id={selectId}
              value={itemsPerPage}
              onChange={changeRows}
              className="rounded-md border border-slate-200 bg-white px-2 py-1 text-sm"
            >
              {pageSizeOptions.map((n) => (
                <option key={n} value={n}>
                  {n}
                </option>
              ))}
            </select>
          </span>
        )}
      </div>
      <div className="flex items-center gap-2">
        <button
          type="button"
          title="Previous Page"
          aria-label="Previous Page"
          disabled={currentPage <= 1}
          onClick={() => onPageChange?.(currentPage - 1)}
          className={navButton}
        >
          <ChevronLeft className="h-4 w-4" />
        </button>
        <span className="px-1 font-medium text-slate-700">
          Page {currentPage} of {pages}
        </span>
        <button
          type="button"
          title="Next Page"
          aria-label="Next Page"
          disabled={currentPage >= pages}
          onClick={() => onPageChange?.(currentPage + 1)}
          className={navButton}
        >
          <ChevronRight className="h-4 w-4" />
        </button>
      </div>
    </div>
  );
}
