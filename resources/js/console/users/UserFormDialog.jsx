// Add or edit a user account: credentials, POS PIN, rank, status and store.
import FormDialog from '../shared/FormDialog.jsx';
import { useFormFields } from '../shared/useFormFields.js';
import { SelectField, TextField } from '../shared/FormFields.jsx';
import { newUserForm, RANK_CHOICES, USER_STATUSES, userFormOf } from './userRules.js';

export default function UserFormDialog({ user, storeChoices, onSave, onClose }) {
  const [form, set] = useFormFields(() => (user ? userFormOf(user) : newUserForm(storeChoices)));
  const editing = Boolean(user);

  return (
    <FormDialog
      title={editing ? 'Edit User Credentials' : 'Add New User & Cashier'}
      submitLabel={editing ? 'Update User' : 'Create User'}
      onSubmit={() => onSave(form)}
      onClose={onClose}
    >
      <TextField
        label="Full Name *"
        required
        placeholder="e.g. Priya Sharma"
        value={form.name}
        onValue={set('name')}
      />
      <TextField
        label="Phone"
        placeholder="+1 (800) 000-0000"
        value={form.phone}
        onValue={set('phone')}
      />
      <TextField
        label="Email Address *"
        type="email"
        required
        placeholder="cashier@example.com"
        value={form.email}
        onValue={set('email')}
        className="sm:col-span-2"
      />
      <TextField
        label={editing ? 'Password (leave blank to keep)' : 'Password *'}
        type="password"
        required={!editing}
        autoComplete="new-password"
        placeholder="••••••••"
        value={form.password}
        onValue={set('password')}
      />
      <TextField
        label={editing ? 'POS Cashier PIN (leave blank to keep)' : 'POS Cashier PIN (4 Digits)'}
        type="password"
        inputMode="numeric"
        autoComplete="off"
        maxLength={6}
        pattern="[0-9]{4,6}"
        title="4 to 6 digits"
        placeholder="1234"
        value={form.pin}
        onValue={set('pin')}
      />
      <SelectField
        label="Role / Rank"
        options={RANK_CHOICES}
        value={form.rank}
        onValue={set('rank')}
      />
      <SelectField
        label="Status"
        options={USER_STATUSES}
        value={form.status}
        onValue={set('status')}
      />
      <SelectField
        label="Assigned Store"
        options={[{ value: '', label: 'Global (None)' }, ...storeChoices]}
        value={form.store_id}
        onValue={set('store_id')}
        className="sm:col-span-2"
      />
    </FormDialog>
  );
}
