// The table's tool row: search box, one choice box per filter, and the bulk actions while rows
// are selected.
import { INLINE_CONTROL, InlineField } from './FormFields.jsx';
import SearchBox from './SearchBox.jsx';

function FilterChoice({ filter, value, onChange }) {
  return (
    <InlineField label={`${filter.label}:`}>
      {(id) => (
        <select
          id={id}
          value={value ?? ''}
          onChange={(event) => onChange?.(filter.key, event.target.value)}
          className={INLINE_CONTROL}
        >
          <option value="">All</option>
          {filter.options.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      )}
    </InlineField>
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
      <SearchBox
        label="Search records"
        placeholder="Search across records..."
        value={searchQuery}
        onChange={onSearchChange}
        className="min-w-56 flex-1"
      />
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
