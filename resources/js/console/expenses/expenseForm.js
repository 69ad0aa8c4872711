// The expense form: its defaults (fresh each time the form opens) and the body it sends.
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
