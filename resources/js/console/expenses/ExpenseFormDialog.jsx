// Record a platform-wide or store-level expense.
import FormDialog from '../shared/FormDialog.jsx';
import { useFormFields } from '../shared/useFormFields.js';
import { SelectField, TextAreaField, TextField } from '../shared/FormFields.jsx';
import { newExpenseForm } from './expenseForm.js';

export default function ExpenseFormDialog({ currency, storeChoices, onSave, onClose }) {
  const [form, set] = useFormFields(newExpenseForm);

  return (
    <FormDialog
      title="Record Expenditure"
      submitLabel="Save Expense"
      onSubmit={() => onSave(form)}
      onClose={onClose}
    >
      <TextField
        label="Expense Title *"
        required
        placeholder="e.g. Server Hosting & Maintenance"
        value={form.title}
        onValue={set('title')}
        className="sm:col-span-2"
      />
      <TextField
        label={`Amount (${currency}) *`}
        type="number"
        step="0.01"
        min="0.01"
        required
        placeholder="0.00"
        value={form.amount}
        onValue={set('amount')}
      />
      <TextField
        label="Category"
        placeholder="Operations, Utilities, etc."
        value={form.category}
        onValue={set('category')}
      />
      <TextField label="Date" type="date" required value={form.date} onValue={set('date')} />
      <SelectField
        label="Store"
        options={[{ value: '', label: 'Platform Wide' }, ...storeChoices]}
        value={form.store_id}
        onValue={set('store_id')}
      />
      <TextAreaField
        label="Note / Comments"
        placeholder="Optional details..."
        value={form.note}
        onValue={set('note')}
        className="sm:col-span-2"
      />
    </FormDialog>
  );
}
