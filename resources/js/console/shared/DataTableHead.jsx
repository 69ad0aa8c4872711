// The table's head: the selection box, "SL #" and the column labels with their sort arrows.
import { useEffect, useRef } from 'react';
import { ArrowDown, ArrowUp, ArrowUpDown } from 'lucide-react';

function HeadBox({ state, onClick }) {
  const box = useRef(null);
  useEffect(() => {
    box.current.indeterminate = state === 'some';
  }, [state]);
  return (
    <input
      ref={box}
      type="checkbox"
      aria-label="Select all rows on this page"
      checked={state === 'all'}
      onChange={onClick}
      className="h-4 w-4 rounded border-slate-300 accent-slate-900"
    />
  );
}

function SortArrow({ active, direction }) {
  const Icon = !active ? ArrowUpDown : direction === 'asc' ? ArrowUp : ArrowDown;
  return (
    <Icon
      className={`h-3.5 w-3.5 ${active ? 'text-slate-900' : 'text-slate-400'}`}
      aria-hidden="true"
    />
  );
}

function ColumnHead({ column, sortColumn, sortDirection, onSortChange }) {
  const base = `px-3 py-3 text-left text-xs font-semibold tracking-wide text-slate-500 uppercase ${
    column.className ?? ''
  }`;
  if (!column.sortable) return <th className={base}>{column.label}</th>;
  const active = sortColumn === column.key;
  const ariaSort = active ? (sortDirection === 'asc' ? 'ascending' : 'descending') : 'none';
  return (
    <th className={base} aria-sort={ariaSort}>
      <button
        type="button"
        onClick={() => onSortChange?.(column.key)}
        className="inline-flex items-center gap-1.5 text-left uppercase hover:text-slate-900"
      >
        {column.label}
        <SortArrow active={active} direction={sortDirection} />
      </button>
    </th>
  );
}

export default function DataTableHead({
  columns,
  selection,
  headState,
  onHeadClick,
  showSlNo,
  sortColumn,
  sortDirection,
  onSortChange,
}) {
  return (
    <thead className="bg-slate-50">
      <tr>
        {selection && (
          <th className="w-10 py-3 pr-2 pl-4">
            <HeadBox state={headState} onClick={onHeadClick} />
          </th>
        )}
        {showSlNo && (
          <th className="w-16 px-3 py-3 text-left text-xs font-semibold tracking-wide whitespace-nowrap text-slate-500 uppercase">
            SL #
          </th>
        )}
        {columns.map((column) => (
          <ColumnHead
            key={column.key || column.label}
            column={column}
            sortColumn={sortColumn}
            sortDirection={sortDirection}
            onSortChange={onSortChange}
          />
        ))}
      </tr>
    </thead>
  );
}
