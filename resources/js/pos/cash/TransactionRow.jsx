// One cash drawer entry.
import { formatMoney } from '../books/money.js';
import { entryLook } from './cashEntries.js';

const TONES = {
  in: { badge: 'bg-emerald-100 text-emerald-800', amount: 'text-emerald-600' },
  out: { badge: 'bg-rose-100 text-rose-800', amount: 'text-rose-600' },
};

export default function TransactionRow({ entry, number, cur }) {
  const look = entryLook(entry);
  const tone = TONES[look.tone];
  return (
    <tr className="hover:bg-slate-50">
      <td className="px-4 py-3 text-slate-500 tabular-nums">{number}</td>
      <td className="px-4 py-3 whitespace-nowrap">{entry.date}</td>
      <td className="px-4 py-3">
        <span className={`rounded-full px-2 py-0.5 text-xs font-semibold ${tone.badge}`}>
          {look.badge}
        </span>
      </td>
      <td className="px-4 py-3">{entry.reason}</td>
      <td className="px-4 py-3">{entry.user?.name || 'Staff'}</td>
      <td className={`px-4 py-3 font-semibold whitespace-nowrap tabular-nums ${tone.amount}`}>
        {`${look.sign} ${formatMoney(cur, entry.amount)}`}
      </td>
      <td className="px-4 py-3 whitespace-nowrap tabular-nums">
        {formatMoney(cur, entry.balance)}
      </td>
    </tr>
  );
}
