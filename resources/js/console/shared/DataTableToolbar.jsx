// The table's tool row: search box, one choice box per filter, and the bulk actions while rows
// are selected.
import { useId } from 'react';
import { Search } from 'lucide-react';

function FilterChoice({ filter, value, onChange }) {
  const id = useId();
  return (
    <span className="flex items-center gap-2 text-sm">
      <label htmlFor={id} className="font-medium text-slate-600">
        {filter.label}:
      </label>
      <select
        id={id}
        value={value ?? ''}
        onChange={(event) => onChange?.(filter.key, event.target.value)}
        className="rounded-lg border border-slate-200 bg-white px-2.5 py-1.5 text-sm text-slate-700"
      >
        <option value="">All</option>
        {filter.options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </span>
  );
}

const BULK_STYLES = {
  danger: 'border-red-200 bg-red-50 text-red-700 hover:bg-red-100',
  default: 'border-slate-200 bg-white text-slate-700 hover:bg-slate-50',
};

export default function DataTableToolbar({
  searchQuery,
  onSearchChange,
  filters,
  selectedFilters,
  onFilterChange,
  selectedIds,
  bulkActions,
}) {
  const showBulk = selectedIds.length > 0 && bulkActions.length > 0;
  return (
    <div className="flex flex-wrap items-center gap-3 border-b border-slate-200 px-4 py-3">
      <div className="relative min-w-56 flex-1">
        <Search
          className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-slate-400"
          aria-hidden="true"
        />
        <input
          type="search"
          aria-label="Search records"
          placeholder="Search across records..."
          value={searchQuery}
          onChange={(event) => onSearchChange?.(event.target.value)}
          className="w-full rounded-lg border border-slate-200 py-2 pr-3 pl-9 text-sm"
        />
      </div>
      {filters.map((filter) => (
        <FilterChoice
          key={filter.key}
          filter={filter}
          value={selectedFilters[filter.key]}
          onChange={onFilterChange}
        />
      ))}
      {showBulk && (
        <div className="flex flex-wrap items-center gap-2">
          <span className="text-sm font-semibold text-slate-700">
            {selectedIds.length} selected
          </span>
          {bulkActions.map(({ label, icon: Icon, variant, onClick }) => (
            <button
              key={label}
              type="button"
              onClick={() => onClick(selectedIds)}
              className={`flex items-center gap-1.5 rounded-lg border px-3 py-1.5 text-xs font-semibold transition ${
                BULK_STYLES[variant] ?? BULK_STYLES.default
              }`}
            >
              {Icon && <Icon className="h-3.5 w-3.5" aria-hidden="true" />}
              {label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
