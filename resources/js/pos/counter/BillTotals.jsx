import { money } from './totals.js';

export default function BillTotals({
  totals,
  currency,
  billDiscount,
  discountType,
  onDiscountChange,
  onDiscountTypeChange,
}) {
  const switchButton = (type, label, title) => (
    <button
      type="button"
      title={title}
      aria-pressed={discountType === type}
      onClick={() => onDiscountTypeChange(type)}
      className={`px-2 py-0.5 text-xs font-bold ${
        discountType === type
          ? 'bg-slate-800 text-white'
          : 'bg-white text-slate-600 hover:bg-slate-100'
      }`}
    >
      {label}
    </button>
  );
  return (
    <div className="space-y-1.5 border-t border-slate-200 pt-3 text-sm">
      <div className="flex justify-between text-slate-600">
        <span>Subtotal ({totals.itemCount} items):</span>
        <span data-testid="bill-subtotal">{money(currency, totals.subtotal)}</span>
      </div>
      {totals.tax > 0 && (
        <div className="flex justify-between text-slate-600">
          <span>Estimated Tax / GST:</span>
          <span data-testid="bill-tax">{money(currency, totals.tax)}</span>
        </div>
      )}
      <div className="flex items-center justify-between gap-2 text-slate-600">
        <label htmlFor="pos-bill-discount">Bill Discount:</label>
        <div className="flex items-center gap-2">
          {discountType === 'percent' && totals.discountAmount > 0 && (
            <span className="text-xs text-red-600">
              (-{money(currency, totals.discountAmount)})
            </span>
          )}
          <div className="flex overflow-hidden rounded border border-slate-300">
            {switchButton('flat', currency, 'Flat Discount')}
            {switchButton('percent', '%', 'Percentage Discount')}
          </div>
          <input
            id="pos-bill-discount"
            type="number"
            min="0"
            max={discountType === 'percent' ? 100 : undefined}
            value={billDiscount}
            onChange={(event) => onDiscountChange(event.target.value)}
            className="w-20 rounded border border-slate-300 px-2 py-0.5 text-right"
          />
        </div>
      </div>
      <div className="flex items-baseline justify-between border-t border-dashed border-slate-300 pt-2">
        <span className="text-base font-bold text-slate-800">Net Payable</span>
        <span className="text-xl font-extrabold text-indigo-700" data-testid="bill-net-payable">
          {money(currency, totals.netPayable)}
        </span>
      </div>
    </div>
  );
}
