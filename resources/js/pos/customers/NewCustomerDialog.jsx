// "Register New Customer". The form keeps its fields until a registration was kept.
import { useState } from 'react';
import BookDialog from '../books/BookDialog.jsx';
import {
  DIALOG_FOOTER,
  FIELD,
  LABEL,
  PRIMARY_BUTTON,
  SECONDARY_BUTTON,
} from '../books/formStyles.js';
import { EMPTY_CUSTOMER } from './newCustomer.js';

const FIELDS = [
  {
    name: 'name',
    label: 'Customer Name *',
    type: 'text',
    placeholder: 'e.g. Ramesh Kumar',
    required: true,
  },
  {
    name: 'phone',
    label: 'Phone Number (Required) *',
    type: 'tel',
    placeholder: 'e.g. 9876543210',
    required: true,
  },
  {
    name: 'email',
    label: 'Email Address (Optional)',
    type: 'email',
    placeholder: 'e.g. ramesh@example.com',
  },
];

// onSubmit(form) resolves with true when the registration was kept (the dialog then closes).
export default function NewCustomerDialog({ onSubmit, onClose }) {
  const [form, setForm] = useState(EMPTY_CUSTOMER);
  const [saving, setSaving] = useState(false);
  const set = (name) => (event) => setForm((f) => ({ ...f, [name]: event.target.value }));

  const submit = async (event) => {
    event.preventDefault();
    if (saving || !form.name.trim() || !form.phone.trim()) return;
    setSaving(true);
    try {
      if (await onSubmit(form)) setForm(EMPTY_CUSTOMER);
    } finally {
      setSaving(false);
    }
  };

  return (
    <BookDialog title="Register New Customer" onClose={onClose}>
      <form onSubmit={submit}>
        <div className="space-y-4 px-5 py-4">
          {FIELDS.map((field, index) => (
            <div key={field.name}>
              <label htmlFor={`new-customer-${field.name}`} className={LABEL}>
                {field.label}
              </label>
              <input
                id={`new-customer-${field.name}`}
                type={field.type}
                required={field.required}
                autoFocus={index === 0}
                placeholder={field.placeholder}
                value={form[field.name]}
                onChange={set(field.name)}
                className={FIELD}
              />
            </div>
          ))}
          <div>
            <label htmlFor="new-customer-address" className={LABEL}>
              Address / Landmark
            </label>
            <textarea
              id="new-customer-address"
              rows={2}
              placeholder="Street address, City..."
              value={form.address}
              onChange={set('address')}
              className={FIELD}
            />
          </div>
        </div>
        <div className={DIALOG_FOOTER}>
          <button type="button" onClick={onClose} className={SECONDARY_BUTTON}>
            Cancel
          </button>
          <button type="submit" disabled={saving} className={PRIMARY_BUTTON}>
            Register Customer
          </button>
        </div>
      </form>
    </BookDialog>
  );
}
