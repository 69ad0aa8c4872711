// One invoice of the register.
import { MessageCircle, Printer } from 'lucide-react';
import { formatMoney, money } from '../books/money.js';
import { ICON_BUTTON, SECONDARY_BUTTON } from '../books/formStyles.js';
import { invoiceFigures } from './invoiceList.js';

export default function InvoiceRow({ order, number, cur, onShare, onReprint }) {
  const { itemCount, netTotal, paid, due } = invoiceFigures(order);
  return (
    <tr className="hover:bg-slate-50">
      <td className="px-4 py-3 text-slate-500 tabular-nums">{number}</td>
      <td className="px-4 py-3 font-semibold whitespace-nowrap text-slate-900">
        #{order.inv_id}
        {order.is_offline && (
          <span className="ml-2 rounded-full bg-amber-100 px-2 py-0.5 text-[11px] font-semibold text-amber-800">
            Pending Sync
          </span>
        )}
      </td>
      <td className="px-4 py-3 whitespace-nowrap">
        <div>{order.date}</div>
        <div className="text-xs text-slate-500">{order.time}</div>
      </td>
      <td className="px-4 py-3">
        <div className="font-medium text-slate-800">{order.customer_name || 'Walk-in'}</div>
        {order.customer_phone && (
          <div className="text-xs text-slate-500">{order.customer_phone}</div>
        )}
      </td>
      <td className="px-4 py-3 tabular-nums">{itemCount}</td>
      <td className="px-4 py-3 font-semibold whitespace-nowrap tabular-nums">
        {formatMoney(cur, netTotal)}
      </td>
      <td className="px-4 py-3 whitespace-nowrap tabular-nums">{formatMoney(cur, paid)}</td>
      <td className="px-4 py-3 whitespace-nowrap tabular-nums">
        {due > 0 ? (
          <span className="font-semibold text-rose-600">{formatMoney(cur, due)}</span>
        ) : (
          money(0)
        )}
      </td>
      <td className="px-4 py-3">{order.payment_method}</td>
      <td className="px-4 py-3">
        <div className="flex items-center gap-2">
          {order.customer_phone && (
            <button
              type="button"
              title="Share on WhatsApp"
              aria-label="Share on WhatsApp"
              onClick={() => onShare(order)}
              className={`${ICON_BUTTON} text-emerald-600`}
            >
              <MessageCircle className="h-4 w-4" aria-hidden="true" />
            </button>
          )}
          <button
            type="button"
            onClick={() => onReprint(order)}
            className={`${SECONDARY_BUTTON} px-3 py-1.5`}
          >
            <Printer className="h-4 w-4" aria-hidden="true" />
            Reprint
          </button>
        </div>
      </td>
    </tr>
  );
}
