import { memo } from 'react';
import { Minus, Plus, Trash2 } from 'lucide-react';
import { money } from './totals.js';

function CartLineRow({ line, currency, onChangeQuantity, onRemove }) {
  return (
    <li className="flex items-center gap-2 border-b border-slate-100 py-2" data-testid="cart-line">
      <div className="min-w-0 flex-1">
        <p className="truncate text-sm font-semibold text-slate-800">{line.name}</p>
        <p className="text-xs text-slate-500">
          {money(currency, line.price)} / {line.unit}
          {line.tax_percent > 0 && ` (+${line.tax_percent}% GST)`}
        </p>
      </div>
      <div className="flex items-center rounded-md border border-slate-200">
        <button
          type="button"
          title="Decrease quantity"
          aria-label="Decrease quantity"
          onClick={() => onChangeQuantity(line.product_id, -1)}
          className="p-1 text-slate-600 hover:bg-slate-100"
        >
          <Minus className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
        <span className="w-8 text-center text-sm font-bold" data-testid="cart-line-quantity">
          {line.quantity}
        </span>
        <button
          type="button"
          title="Increase quantity"
          aria-label="Increase quantity"
          onClick={() => onChangeQuantity(line.product_id, 1)}
          className="p-1 text-slate-600 hover:bg-slate-100"
        >
          <Plus className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
      </div>
      <span className="w-24 text-right text-sm font-bold text-slate-800">
        {money(currency, line.total)}
      </span>
      <button
        type="button"
        title="Remove line"
        aria-label="Remove line"
        onClick={() => onRemove(line.product_id)}
        className="rounded p-1 text-red-500 hover:bg-red-50"
      >
        <Trash2 className="h-4 w-4" aria-hidden="true" />
      </button>
    </li>
  );
}

export default memo(CartLineRow);
