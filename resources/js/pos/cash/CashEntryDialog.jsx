// "Record Cash Transaction": cash in (deposit) or cash out (expense), amount and reason. The
// type starts at the page's last choice.
import { useState } from 'react';
import { Minus, Plus } from 'lucide-react';
import AmountField from '../books/AmountField.jsx';
import BookDialog from '../books/BookDialog.jsx';
import { AMOUNT_ABOVE_ZERO_TEXT, positiveAmount } from '../books/money.js';
import {
  DIALOG_FOOTER,
  FIELD,
  LABEL,
  PRIMARY_BUTTON,
  SECONDARY_BUTTON,
} from '../books/formStyles.js';

const TYPES = [
  {
    value: 'in',
    label: '+ Cash In (Deposit)',
    icon: Plus,
    chosen: 'border-emerald-500 bg-emerald-50 text-emerald-800',
  },
  {
    value: 'out',
    label: '- Cash Out (Expense)',
    icon: Minus,
    chosen: 'border-rose-500 bg-rose-50 text-rose-800',
  },
];

// onSubmit({type, amount, amountText, reason}) resolves when the page is done with it.
export default function CashEntryDialog({ type, cur, onTypeChange, onSubmit, onClose }) {
  const [amountText, setAmountText] = useState('');
  const [reason, setReason] = useState('');
  const [saving, setSaving] = useState(false);
  const [amountError, setAmountError] = useState('');

  const submit = async (event) => {
    event.preventDefault();
    if (saving || amountText.trim() === '' || reason.trim() === '') return;
    const amount = positiveAmount(amountText);
    if (amount === null) {
      setAmountError(AMOUNT_ABOVE_ZERO_TEXT);
      return;
    }
    setSaving(true);
    try {
      await onSubmit({ type, amount, amountText, reason: reason.trim() });
    } finally {
      setSaving(false);
    }
  };

  return (
    <BookDialog title="Record Cash Transaction" onClose={onClose}>
      <form noValidate onSubmit={submit}>
        <div className="space-y-4 px-5 py-4">
          <fieldset>
            <legend className={LABEL}>Transaction Type</legend>
            <div className="grid grid-cols-2 gap-2">
              {TYPES.map(({ value, label, icon: Icon, chosen }) => (
                <button
                  key={value}
                  type="button"
                  aria-pressed={type === value}
                  onClick={() => onTypeChange(value)}
                  className={`flex items-center justify-center gap-1.5 rounded-lg border-2 px-3 py-2 text-sm font-semibold ${
                    type === value ? chosen : 'border-slate-200 text-slate-600 hover:bg-slate-50'
                  }`}
                >
                  <Icon className="h-4 w-4" aria-hidden="true" />
                  {label}
                </button>
              ))}
            </div>
          </fieldset>
          <AmountField
            id="cash-amount"
            label={`Amount (${cur}) *`}
            value={amountText}
            error={amountError}
            placeholder="0.00"
            onChange={(value) => {
              setAmountText(value);
              setAmountError('');
            }}
          />
          <div>
            <label htmlFor="cash-reason" className={LABEL}>
              Reason / Description *
            </label>
            <input
              id="cash-reason"
              required
              value={reason}
              placeholder="e.g. Opening Cash Drawer, Petty Cash, Vendor Payout"
              onChange={(event) => setReason(event.target.value)}
              className={FIELD}
            />
          </div>
        </div>
        <div className={DIALOG_FOOTER}>
          <button type="button" onClick={onClose} className={SECONDARY_BUTTON}>
            Cancel
          </button>
          <button type="submit" disabled={saving} className={PRIMARY_BUTTON}>
            {saving ? 'Recording...' : 'Record Entry'}
          </button>
        </div>
      </form>
    </BookDialog>
  );
}
