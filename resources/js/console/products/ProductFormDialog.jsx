// Edit a product of any store.
import FormDialog from '../shared/FormDialog.jsx';
import { useFormFields } from '../shared/useFormFields.js';
import { SelectField, TextField } from '../shared/FormFields.jsx';
import { PRODUCT_STATUSES, productFormOf } from './productRules.js';

export default function ProductFormDialog({ product, currency, onSave, onClose }) {
  const [form, set] = useFormFields(() => productFormOf(product));

  return (
    <FormDialog
      title="Edit Product Information"
      submitLabel="Update Product"
      onSubmit={() => onSave(form)}
      onClose={onClose}
    >
      <TextField
        label="Product Name *"
        required
        value={form.name}
        onValue={set('name')}
        className="sm:col-span-2"
      />
      <TextField
        label={`Selling Price (${currency}) *`}
        type="number"
        step="0.01"
        required
        value={form.price}
        onValue={set('price')}
      />
      <TextField
        label={`Purchase Cost (${currency})`}
        type="number"
        step="0.01"
        value={form.cost_price}
        onValue={set('cost_price')}
      />
      <TextField label="Stock Quantity" type="number" value={form.stock} onValue={set('stock')} />
      <TextField label="Barcode" value={form.barcode} onValue={set('barcode')} />
      <SelectField
        label="Status"
        options={PRODUCT_STATUSES}
        value={form.status}
        onValue={set('status')}
      />
    </FormDialog>
  );
}
