import { Search } from 'lucide-react';

// The manual's search box; "Clear" empties it while it holds text.
export default function HelpSearchBox({ value, placeholder, onChange }) {
  return (
    <div className="flex items-center gap-3 rounded-xl border border-slate-200 bg-white px-4 py-2.5 shadow-sm focus-within:border-emerald-500 focus-within:ring-2 focus-within:ring-emerald-100">
      <Search className="h-5 w-5 shrink-0 text-slate-400" aria-hidden="true" />
      <label htmlFor="help-search" className="sr-only">
        {placeholder}
      </label>
      <input
        id="help-search"
        type="text"
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        autoComplete="off"
        className="min-w-0 flex-1 bg-transparent text-sm text-slate-800 outline-none placeholder:text-slate-400"
      />
      {value !== '' && (
        <button
          type="button"
          onClick={() => onChange('')}
          className="shrink-0 text-sm font-semibold text-emerald-700 hover:underline"
        >
          Clear
        </button>
      )}
    </div>
  );
}
