// A search field with a magnifier; its placeholder is its accessible name unless one is given.
import { Search } from 'lucide-react';

export default function SearchBox({
  value,
  onChange,
  placeholder,
  label = placeholder,
  className = '',
}) {
  return (
    <div className={`relative ${className}`}>
      <Search
        className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-slate-400"
        aria-hidden="true"
      />
      <input
        type="search"
        aria-label={label}
        placeholder={placeholder}
        value={value}
        onChange={(event) => onChange?.(event.target.value)}
        className="w-full rounded-lg border border-slate-200 py-2 pr-3 pl-9 text-sm"
      />
    </div>
  );
}
