// GST number and bank details, printed on the half-A4 tax invoice.
import { Landmark } from 'lucide-react';
import { Card, Field, inputClass } from './formControls.jsx';

const FIELDS = [
  ['gst_number', 'GSTIN / Tax ID Number', '07AAAAA0000A1Z5'],
  ['bank_name', 'Bank Name', 'e.g. State Bank of India'],
  ['bank_account_no', 'Bank Account Number', 'e.g. 32145698712345'],
  ['bank_ifsc', 'Bank IFSC Code', 'e.g. SBIN0001234'],
];

export default function TaxBankSection({ form, setField }) {
  return (
    <Card
      icon={Landmark}
      labelledBy="settings-tax-heading"
      title="GST & Bank Details (for Tally Tax Invoices)"
    >
      <div className="grid gap-4 md:grid-cols-2">
        {FIELDS.map(([field, label, placeholder]) => (
          <Field key={field} id={`settings-${field}`} label={label}>
            <input
              id={`settings-${field}`}
              type="text"
              value={form[field]}
              onChange={(event) => setField(field, event.target.value)}
              placeholder={placeholder}
              className={inputClass}
            />
          </Field>
        ))}
      </div>
    </Card>
  );
}
