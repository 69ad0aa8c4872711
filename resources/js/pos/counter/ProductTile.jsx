import { memo } from 'react';

function ProductTile({ product, position, highlighted, currency, onHover, onPick }) {
  const code = product.barcode || product.sku || 'ITEM';
  const stock = Number(product.stock) || 0;
  const lowStock = stock <= 5;
  return (
    <button
      type="button"
      data-testid="product-tile"
      aria-current={highlighted ? 'true' : undefined}
      onMouseEnter={() => onHover(position)}
      onClick={() => onPick(position)}
      className={`relative flex h-full w-full flex-col rounded-lg border p-2.5 text-left transition-colors ${
        highlighted
          ? 'border-indigo-500 bg-indigo-50 ring-2 ring-indigo-400'
          : 'border-slate-200 bg-white hover:border-indigo-300'
      }`}
    >
      <div className="flex items-center justify-between gap-1">
        <span className="truncate font-mono text-[10px] text-slate-400">{code}</span>
        <span
          className={`shrink-0 rounded px-1.5 py-0.5 text-[10px] font-semibold ${
            lowStock ? 'bg-red-100 text-red-700' : 'bg-emerald-100 text-emerald-700'
          }`}
        >
          {product.stock ?? 0} {product.unit || 'Pcs'}
        </span>
      </div>
      <span className="mt-1.5 line-clamp-2 text-sm font-semibold leading-tight text-slate-800">
        {product.name}
      </span>
      <span className="mt-auto text-sm font-bold text-indigo-700">
        {currency} {(parseFloat(product.price) || 0).toFixed(2)}
      </span>
      {highlighted && (
        <span className="absolute bottom-2 right-2 rounded bg-indigo-600 px-1.5 py-0.5 text-[10px] font-bold text-white">
          Enter
        </span>
      )}
    </button>
  );
}

export default memo(ProductTile);
