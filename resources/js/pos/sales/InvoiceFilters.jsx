// The register's filters: search text, payment status and date. They reach only the cloud.
import { RotateCcw } from 'lucide-react';
import SearchField from '../books/SearchField.jsx';
import { FIELD, SECONDARY_BUTTON } from '../books/formStyles.js';

export const EMPTY_FILTERS = Object.freeze({ search: '', status: '', date: '' });

const STATUSES = [
  ['', 'All Statuses'],
  ['Paid', 'Fully Paid'],
  ['Due', 'Has Pending Due'],
];

export default function InvoiceFilters({ filters, onChange }) {
  const set = (field) => (value) => onChange({ ...filters, [field]: value });
  const anySet = Boolean(filters.search || filters.status || filters.date);
  return (
    <div className="flex flex-wrap items-center gap-3 rounded-xl border border-slate-200 bg-white p-4 shadow-sm">
      <SearchField
        value={filters.search}
        placeholder="Search by Invoice #, Customer Name, Phone..."
        onChange={set('search')}
      />
      <label className="w-48">
        <span className="sr-only">Payment status</span>
        <select
          value={filters.status}
          onChange={(event) => set('status')(event.target.value)}
          className={FIELD}
        >
          {STATUSES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <label className="w-44">
        <span className="sr-only">Invoice date</span>
        <input
          type="date"
          value={filters.date}
          onChange={(event) => set('date')(event.target.value)}
          className={FIELD}
        />
      </label>
      {anySet && (
        <button type="button" onClick={() => onChange(EMPTY_FILTERS)} className={SECONDARY_BUTTON}>
          <RotateCcw className="h-4 w-4" aria-hidden="true" />
          Reset Filters
        </button>
      )}
    </div>
  );
}
