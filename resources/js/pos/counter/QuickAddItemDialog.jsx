// Create a new product from the counter and put one of it on the bill.
import { useEffect, useRef, useState } from 'react';
import Modal from '../../core/layouts/Modal.jsx';
import { isValidQuickItem, quickItemPayload } from './quickItem.js';
import { saveQuickItem, quickItemErrorMessage } from './saveQuickItem.js';

const NAME_FOCUS_DELAY_MS = 50;

function Field({ id, label, children }) {
  return (
    <div>
      <label htmlFor={id} className="mb-0.5 block text-xs font-semibold text-slate-600">
        {label}
      </label>
      {children}
    </div>
  );
}

const inputClass = 'w-full rounded-lg border border-slate-300 px-2.5 py-1.5 text-sm';

export default function QuickAddItemDialog({
  initialForm,
  categories,
  currency,
  onSaved,
  onClose,
}) {
  const [form, setForm] = useState(initialForm);
  const [saving, setSaving] = useState(false);
  const nameRef = useRef(null);

  useEffect(() => {
    const timer = setTimeout(() => nameRef.current?.focus(), NAME_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const set = (field) => (event) =>
    setForm((current) => ({ ...current, [field]: event.target.value }));

  const onSubmit = async (event) => {
    event.preventDefault();
    if (saving) return;
    if (!isValidQuickItem(form)) {
      window.alert('Please enter a valid item name and selling price.');
      return;
    }
    setSaving(true);
    try {
      onSaved(await saveQuickItem(quickItemPayload(form)));
    } catch (error) {
      window.alert(quickItemErrorMessage(error));
      setSaving(false);
    }
  };

  return (
    <Modal labelledBy="pos-quick-item-title">
      <form onSubmit={onSubmit} noValidate>
        <div className="border-b border-slate-200 px-5 py-3">
          <h2 id="pos-quick-item-title" className="text-lg font-bold text-slate-800">
            Quick Add Item &amp; Sell
          </h2>
          <p className="text-xs text-slate-500">
            Saves directly to inventory stocks and adds 1 to active bill
          </p>
        </div>
        <div className="grid grid-cols-2 gap-3 px-5 py-4">
          <div className="col-span-2">
            <Field id="qi-name" label="Item Name *">
              <input
                id="qi-name"
                ref={nameRef}
                value={form.name}
                onChange={set('name')}
                placeholder="Enter product name"
                className={inputClass}
              />
            </Field>
          </div>
          <Field id="qi-price" label={`Selling Price (${currency}) *`}>
            <input
              id="qi-price"
              type="number"
              step="0.01"
              value={form.price}
              onChange={set('price')}
              placeholder="0.00"
              className={inputClass}
            />
          </Field>
          <Field id="qi-cost" label={`Cost Price (${currency})`}>
            <input
              id="qi-cost"
              type="number"
              step="0.01"
              value={form.cost_price}
              onChange={set('cost_price')}
              className={inputClass}
            />
          </Field>
          <Field id="qi-stock" label="Opening Stock *">
            <input
              id="qi-stock"
              type="number"
              step="1"
              value={form.stock}
              onChange={set('stock')}
              className={inputClass}
            />
          </Field>
          <Field id="qi-unit" label="Unit">
            <input
              id="qi-unit"
              value={form.unit}
              onChange={set('unit')}
              placeholder="Pcs"
              className={inputClass}
            />
          </Field>
          <Field id="qi-tax" label="Tax %">
            <input
              id="qi-tax"
              type="number"
              min="0"
              max="100"
              step="0.01"
              value={form.tax_percent}
              onChange={set('tax_percent')}
              className={inputClass}
            />
          </Field>
          <Field id="qi-barcode" label="Barcode / SKU">
            <input
              id="qi-barcode"
              value={form.barcode}
              onChange={set('barcode')}
              placeholder="Auto if empty"
              className={inputClass}
            />
          </Field>
          <div className="col-span-2">
            <Field id="qi-category" label="Category">
              <select
                id="qi-category"
                value={form.category_id}
                onChange={set('category_id')}
                className={inputClass}
              >
                <option value="">Uncategorized</option>
                {categories.map((category) => (
                  <option key={String(category.id)} value={String(category.id)}>
                    {category.name}
                  </option>
                ))}
              </select>
            </Field>
          </div>
        </div>
        <div className="flex justify-end gap-2 border-t border-slate-200 px-5 py-3">
          <button
            type="button"
            onClick={onClose}
            className="rounded-lg border border-slate-300 px-4 py-2 text-sm font-semibold text-slate-700 hover:bg-slate-50"
          >
            Cancel (Esc)
          </button>
          <button
            type="submit"
            disabled={saving}
            className="rounded-lg bg-emerald-600 px-4 py-2 text-sm font-bold text-white hover:bg-emerald-700 disabled:opacity-60"
          >
            {saving ? 'Saving...' : 'Save to Stock & Add to Bill'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
