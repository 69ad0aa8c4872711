// The filter bar: search text, category, brand and the low-stock switch.
import { Search } from 'lucide-react';

const selectClass =
  'rounded-lg border border-slate-300 bg-white px-3 py-2 text-sm focus:border-emerald-500 focus:outline-none focus:ring-2 focus:ring-emerald-200';

export default function ProductFilters({ filters, categories, brands, onChange }) {
  return (
    <div className="flex flex-wrap items-center gap-3 rounded-xl border border-slate-200 bg-white p-4 shadow-sm">
      <div className="relative min-w-[16rem] flex-1">
        <Search
          className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-slate-400"
          aria-hidden="true"
        />
        <input
          type="search"
          aria-label="Search products"
          value={filters.search}
          onChange={(event) => onChange({ search: event.target.value })}
          placeholder="Search by Product Name, Barcode, SKU..."
          className={`${selectClass} w-full pl-9`}
        />
      </div>
      <select
        aria-label="Filter by category"
        value={filters.categoryId}
        onChange={(event) => onChange({ categoryId: event.target.value })}
        className={selectClass}
      >
        <option value="">All Categories</option>
        {categories.map((category) => (
          <option key={category.id} value={String(category.id)}>
            {category.name}
          </option>
        ))}
      </select>
      <select
        aria-label="Filter by brand"
        value={filters.brandId}
        onChange={(event) => onChange({ brandId: event.target.value })}
        className={selectClass}
      >
        <option value="">All Brands</option>
        {brands.map((brand) => (
          <option key={brand.id} value={String(brand.id)}>
            {brand.name}
          </option>
        ))}
      </select>
      <label className="flex items-center gap-2 text-sm font-medium text-slate-700">
        <input
          type="checkbox"
          checked={filters.lowStock}
          onChange={(event) => onChange({ lowStock: event.target.checked })}
          className="h-4 w-4 rounded border-slate-300 accent-emerald-600"
        />
        Low Stock Only (≤ 5)
      </label>
    </div>
  );
}
