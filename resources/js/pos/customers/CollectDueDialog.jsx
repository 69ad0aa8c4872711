// "Record Due Payment": the amount (preset to the whole due), the method and a note.
import { useState } from 'react';
import AmountField from '../books/AmountField.jsx';
import BookDialog from '../books/BookDialog.jsx';
import { AMOUNT_ABOVE_ZERO_TEXT, formatMoney, money, positiveAmount } from '../books/money.js';
import {
  DIALOG_FOOTER,
  FIELD,
  LABEL,
  PRIMARY_BUTTON,
  SECONDARY_BUTTON,
} from '../books/formStyles.js';

const METHODS = [
  ['Cash', '💵 Cash'],
  ['UPI', '📱 UPI Payment'],
  ['Bank Transfer', '🏦 Bank Transfer (NEFT/IMPS)'],
  ['Card', '💳 Card Swipe'],
];

// onConfirm({amount, amountText, paymentMethod, note}) resolves when the page is done with it.
export default function CollectDueDialog({ customer, cur, onConfirm, onClose }) {
  const [amountText, setAmountText] = useState(() => money(customer.total_due));
  const [paymentMethod, setPaymentMethod] = useState('Cash');
  const [note, setNote] = useState('Due clearance payment');
  const [saving, setSaving] = useState(false);
  const [amountError, setAmountError] = useState('');

  const submit = async (event) => {
    event.preventDefault();
    if (saving || amountText.trim() === '') return;
    const amount = positiveAmount(amountText);
    if (amount === null) {
      setAmountError(AMOUNT_ABOVE_ZERO_TEXT);
      return;
    }
    setSaving(true);
    try {
      await onConfirm({ amount, amountText, paymentMethod, note });
    } finally {
      setSaving(false);
    }
  };

  return (
    <BookDialog
      title="Record Due Payment"
      subtitle={`Customer: ${customer.name} | Total Due: ${formatMoney(cur, customer.total_due)}`}
      onClose={onClose}
    >
      <form noValidate onSubmit={submit}>
        <div className="space-y-4 px-5 py-4">
          <AmountField
            id="collect-amount"
            label={`Amount to Collect (${cur}) *`}
            value={amountText}
            error={amountError}
            onChange={(value) => {
              setAmountText(value);
              setAmountError('');
            }}
          />
          <div>
            <label htmlFor="collect-method" className={LABEL}>
              Payment Method
            </label>
            <select
              id="collect-method"
              value={paymentMethod}
              onChange={(event) => setPaymentMethod(event.target.value)}
              className={FIELD}
            >
              {METHODS.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </select>
          </div>
          <div>
            <label htmlFor="collect-note" className={LABEL}>
              Notes / Remarks
            </label>
            <input
              id="collect-note"
              value={note}
              placeholder="e.g. Cleared via UPI / Cash at counter"
              onChange={(event) => setNote(event.target.value)}
              className={FIELD}
            />
          </div>
        </div>
        <div className={DIALOG_FOOTER}>
          <button type="button" onClick={onClose} className={SECONDARY_BUTTON}>
            Cancel
          </button>
          <button type="submit" disabled={saving} className={PRIMARY_BUTTON}>
            {saving ? 'Recording...' : 'Confirm Payment'}
          </button>
        </div>
      </form>
    </BookDialog>
  );
}
