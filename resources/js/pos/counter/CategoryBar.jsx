import { memo } from 'react';

function CategoryBar({ categories, productCount, value, onChange }) {
  const button = (key, label, selected, onClick) => (
    <button
      key={key}
      type="button"
      aria-pressed={selected}
      onClick={onClick}
      className={`shrink-0 rounded-full px-3 py-1 text-xs font-semibold ${
        selected
          ? 'bg-slate-800 text-white'
          : 'bg-white text-slate-600 ring-1 ring-slate-200 hover:bg-slate-100'
      }`}
    >
      {label}
    </button>
  );
  return (
    <div className="flex gap-2 overflow-x-auto pb-1">
      {button('ALL', `All Items (${productCount})`, value === 'ALL', () => onChange('ALL'))}
      {categories.map((category) =>
        button(category.id, category.name, value === category.id, () => onChange(category.id)),
      )}
    </div>
  );
}

export default memo(CategoryBar);
