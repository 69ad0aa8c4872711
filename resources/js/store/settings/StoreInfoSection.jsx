// Store name and contact details, printed at the top of every receipt.
import { Store } from 'lucide-react';
import { Card, Field, inputClass } from './formControls.jsx';

export default function StoreInfoSection({ form, setField }) {
  const bind = (field) => ({
    id: `settings-${field}`,
    value: form[field],
    onChange: (event) => setField(field, event.target.value),
    className: inputClass,
  });
  return (
    <Card icon={Store} labelledBy="settings-store-heading" title="Store Information">
      <div className="grid gap-4 md:grid-cols-2">
        <Field id="settings-name" label="Store / Business Name *">
          <input type="text" required {...bind('name')} />
        </Field>
        <Field id="settings-phone" label="Store Contact Phone">
          <input type="tel" {...bind('phone')} />
        </Field>
        <Field id="settings-email" label="Store Email">
          <input type="email" {...bind('email')} />
        </Field>
        <Field id="settings-address" label="Full Store Address" className="md:col-span-2">
          <textarea rows={2} {...bind('address')} />
        </Field>
      </div>
    </Card>
  );
}
