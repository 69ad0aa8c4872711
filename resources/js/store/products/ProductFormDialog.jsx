// The form to add or edit one product. It stays open with the cloud's message when the cloud
// refuses the product (a barcode another product has, for instance).
import { useId, useState } from 'react';
import FormDialog from './FormDialog.jsx';
import { newProductForm, productFormOf } from './productForm.js';
import { saveProduct } from './productWrites.js';
import { isStandardUnit } from './standardUnits.js';
import UnitField from './UnitField.jsx';

const fieldClass =
  'w-full rounded-lg border border-slate-300 bg-white px-3 py-2 text-sm focus:border-emerald-500 focus:outline-none focus:ring-2 focus:ring-emerald-200';

function Field({ label, children }) {
  const id = useId();
  return (
    <div>
      <label htmlFor={id} className="mb-1 block text-sm font-medium text-slate-700">
        {label}
      </label>
      {children(id)}
    </div>
  );
}

export default function ProductFormDialog({
  product,
  categories,
  brands,
  onSubmitting,
  onSaved,
  onCancel,
}) {
  const [form, setForm] = useState(() => (product ? productFormOf(product) : newProductForm()));
  const [customUnit, setCustomUnit] = useState(() => !isStandardUnit(form.unit));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  const set = (field) => (event) => setForm((f) => ({ ...f, [field]: event.target.value }));
  const input =
    (field, props = {}) =>
    (id) => (
      <input id={id} value={form[field]} onChange={set(field)} className={fieldClass} {...props} />
    );
  const select = (field, none, options) => (id) => (
    <select id={id} value={form[field]} onChange={set(field)} className={fieldClass}>
      <option value="">{none}</option>
      {options.map((option) => (
        <option key={option.id} value={String(option.id)}>
          {option.name}
        </option>
      ))}
    </select>
  );

  const submit = async () => {
    setSaving(true);
    setError('');
    onSubmitting();
    try {
      const result = await saveProduct(form, product);
      if (result.ok) onSaved(result);
      else setError(result.message);
    } finally {
      setSaving(false);
    }
  };

  return (
    <FormDialog
      title={product ? 'Edit Product' : 'Add New Product'}
      error={error}
      saving={saving}
      saveLabel="Save Product"
      onSubmit={submit}
      onCancel={onCancel}
    >
      <Field label="Product Title / Name *">
        {input('name', { required: true, autoFocus: true, placeholder: 'e.g. Wireless Mouse' })}
      </Field>
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Category">{select('category_id', '-- Choose Category --', categories)}</Field>
        <Field label="Brand">{select('brand_id', '-- Choose Brand --', brands)}</Field>
        <Field label="Barcode (EAN/UPC)">
          {input('barcode', { placeholder: 'Scan or leave blank for auto' })}
        </Field>
        <Field label="HSN / SAC Code">{input('hsn_code', { placeholder: 'e.g. 851830' })}</Field>
      </div>
      <div className="grid gap-4 sm:grid-cols-3">
        <Field label="Selling Price *">
          {input('price', {
            type: 'number',
            step: '0.01',
            min: '0',
            required: true,
            placeholder: '0.00',
          })}
        </Field>
        <Field label="Purchase Cost">
          {input('cost_price', { type: 'number', step: '0.01', min: '0', placeholder: '0.00' })}
        </Field>
        <Field label="Tax / GST %">
          {input('tax_percent', {
            type: 'number',
            step: '0.01',
            min: '0',
            placeholder: '0, 5, 12, 18, 28',
          })}
        </Field>
      </div>
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Initial Stock Count">
          {input('stock', { type: 'number', step: '1', min: '0', required: true })}
        </Field>
        <UnitField
          unit={form.unit}
          customMode={customUnit}
          onUnitChange={(unit) => setForm((f) => ({ ...f, unit }))}
          onCustomModeChange={setCustomUnit}
        />
      </div>
    </FormDialog>
  );
}
