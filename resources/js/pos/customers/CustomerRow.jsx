// One customer of the book, with what they spent, what they owe and the row's actions.
import { BookOpen, HandCoins, MessageCircle } from 'lucide-react';
import { formatMoney, money, toAmount } from '../books/money.js';
import { ICON_BUTTON } from '../books/formStyles.js';

export default function CustomerRow({
  customer,
  number,
  cur,
  waiting,
  onLedger,
  onRemind,
  onCollect,
}) {
  const due = toAmount(customer.total_due);
  return (
    <tr className="hover:bg-slate-50">
      <td className="px-4 py-3 text-slate-500 tabular-nums">{number}</td>
      <td className="px-4 py-3">
        <div className="font-semibold text-slate-900">{customer.name}</div>
        {customer.address && <div className="text-xs text-slate-500">{customer.address}</div>}
      </td>
      <td className="px-4 py-3 whitespace-nowrap">{customer.phone}</td>
      <td className="px-4 py-3 whitespace-nowrap tabular-nums">
        {formatMoney(cur, customer.total_spent)}
      </td>
      <td className="px-4 py-3 whitespace-nowrap tabular-nums">
        {due > 0 ? (
          <span className="font-semibold text-rose-600">{formatMoney(cur, due)}</span>
        ) : (
          <span className="font-semibold text-emerald-600">Clear ({money(0)})</span>
        )}
        {waiting > 0 && (
          <div className="text-xs font-medium text-amber-700">
            {`${formatMoney(cur, waiting)} collected here, waiting to sync`}
          </div>
        )}
      </td>
      <td className="px-4 py-3">
        <div className="flex items-center gap-2">
          <button
            type="button"
            title="View Khata Ledger"
            aria-label="View Khata Ledger"
            onClick={() => onLedger(customer)}
            className={ICON_BUTTON}
          >
            <BookOpen className="h-4 w-4" aria-hidden="true" />
          </button>
          {due > 0 && (
            <>
              <button
                type="button"
                title="Send WhatsApp Due Reminder"
                aria-label="Send WhatsApp Due Reminder"
                onClick={() => onRemind(customer)}
                className={`${ICON_BUTTON} text-emerald-600`}
              >
                <MessageCircle className="h-4 w-4" aria-hidden="true" />
              </button>
              <button
                type="button"
                onClick={() => onCollect(customer)}
                className="inline-flex items-center gap-1.5 rounded-lg bg-emerald-600 px-3 py-1.5 text-xs font-semibold text-white hover:bg-emerald-700"
              >
                <HandCoins className="h-4 w-4" aria-hidden="true" />
                Collect Due
              </button>
            </>
          )}
        </div>
      </td>
    </tr>
  );
}
