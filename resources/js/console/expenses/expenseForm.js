// The expense form: its fields, its defaults (fresh each time the form opens) and the body it
// sends.
import { localDate } from '../../core/localDate.js';

export function newExpenseForm(now = new Date()) {
  return {
    title: '',
    amount: '',
    category: 'Operations',
    date: localDate(now),
    store_id: '',
    note: '',
  };
}

// The six fields as sent; the amount typed as text is read as a number here, once.
export function expenseBody(form) {
  return {
    title: form.title.trim(),
    amount: Number(form.amount),
    category: form.category.trim(),
    note: form.note,
    date: form.date,
    store_id: form.store_id,
  };
}

// The dialog that records an expense; the amount is in the platform's currency.
export function expenseFormDialog(currency, storeChoices) {
  return {
    title: 'Record Expenditure',
    submitLabel: 'Save Expense',
    initial: newExpenseForm(),
    fields: [
      {
        name: 'title',
        label: 'Expense Title *',
        required: true,
        placeholder: 'e.g. Server Hosting & Maintenance',
        wide: true,
      },
      {
        name: 'amount',
        label: `Amount (${currency}) *`,
        type: 'number',
        step: '0.01',
        min: '0.01',
        required: true,
        placeholder: '0.00',
      },
      { name: 'category', label: 'Category', placeholder: 'Operations, Utilities, etc.' },
      { name: 'date', label: 'Date', type: 'date', required: true },
      {
        name: 'store_id',
        label: 'Store',
        kind: 'select',
        options: [{ value: '', label: 'Platform Wide' }, ...storeChoices],
      },
      {
        name: 'note',
        label: 'Note / Comments',
        kind: 'textarea',
        placeholder: 'Optional details...',
        wide: true,
      },
    ],
  };
}
