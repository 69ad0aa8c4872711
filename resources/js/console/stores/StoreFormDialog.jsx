// Add or edit a store.
import FormDialog from '../shared/FormDialog.jsx';
import { useFormFields } from '../shared/useFormFields.js';
import { SelectField, TextAreaField, TextField } from '../shared/FormFields.jsx';
import { newStoreForm, STORE_STATUSES, storeFormOf } from './storeRules.js';

export default function StoreFormDialog({ store, onSave, onClose }) {
  const [form, set] = useFormFields(() => (store ? storeFormOf(store) : newStoreForm()));

  return (
    <FormDialog
      title={store ? `Edit Store: ${store.name}` : 'Register New Store'}
      submitLabel={store ? 'Update Store' : 'Create Store'}
      onSubmit={() => onSave(form)}
      onClose={onClose}
    >
      <TextField
        label="Store Name *"
        required
        placeholder="e.g. Flagship Superstore"
        value={form.name}
        onValue={set('name')}
        className="sm:col-span-2"
      />
      <TextField
        label="Email"
        type="email"
        placeholder="store@example.com"
        value={form.email}
        onValue={set('email')}
      />
      <TextField
        label="Phone"
        placeholder="+1 (800) 000-0000"
        value={form.phone}
        onValue={set('phone')}
      />
      <TextField label="Currency" placeholder="$" value={form.currency} onValue={set('currency')} />
      <TextField
        label="VAT %"
        type="number"
        step="0.01"
        placeholder="0"
        value={form.vat_percent}
        onValue={set('vat_percent')}
      />
      <SelectField
        label="Status"
        options={STORE_STATUSES}
        value={form.status}
        onValue={set('status')}
      />
      <TextAreaField
        label="Physical Address"
        placeholder="Street, City, Country"
        value={form.address}
        onValue={set('address')}
        className="sm:col-span-2"
      />
    </FormDialog>
  );
}
