import { ScanBarcode, Search } from 'lucide-react';

export default function SearchBar({ inputRef, value, onChange, onSubmit, onArrow }) {
  const onKeyDown = (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      onSubmit();
      return;
    }
    if (onArrow(event.key)) event.preventDefault();
  };
  return (
    <div className="relative flex items-center">
      <Search
        className="pointer-events-none absolute left-3 h-4 w-4 text-slate-400"
        aria-hidden="true"
      />
      <input
        ref={inputRef}
        type="text"
        aria-label="Search products"
        value={value}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={onKeyDown}
        placeholder="Search by Product Name, Barcode [Scan], SKU... (Ctrl+K / F2)"
        autoComplete="off"
        className="h-11 w-full rounded-lg border border-slate-300 bg-white pl-9 pr-28 text-sm shadow-sm outline-none focus:border-indigo-500 focus:ring-2 focus:ring-indigo-200"
      />
      <kbd className="pointer-events-none absolute right-12 rounded border border-slate-200 bg-slate-50 px-1.5 py-0.5 font-mono text-[10px] text-slate-500">
        Ctrl+K
      </kbd>
      <button
        type="button"
        title="Barcode Scanner Mode Active"
        aria-label="Barcode Scanner Mode Active"
        onClick={onSubmit}
        className="absolute right-1.5 rounded-md bg-indigo-600 p-1.5 text-white hover:bg-indigo-700"
      >
        <ScanBarcode className="h-4 w-4" aria-hidden="true" />
      </button>
    </div>
  );
}
