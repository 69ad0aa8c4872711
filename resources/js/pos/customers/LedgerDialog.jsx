// "Customer Khata Ledger": the customer's credit invoices and due payments.
import { useEffect, useState } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { loadList } from '../../core/api/useRemoteList.js';
import BookDialog from '../books/BookDialog.jsx';
import { formatMoney } from '../books/money.js';
import { DIALOG_FOOTER, SECONDARY_BUTTON } from '../books/formStyles.js';

export const LEDGER_FAILED_TEXT = 'Failed to load ledger';

const NO_ENTRIES = { orders: [], payments: [] };
const listOf = (value) => (Array.isArray(value) ? value : []);

// The ledger from the cloud, or from this device while the cloud cannot be reached; null when
// it could not be loaded.
async function loadLedger(customerId) {
  const { data } = await loadList(API.customerLedger(customerId));
  if (!data) return null;
  return { orders: listOf(data.orders), payments: listOf(data.payments) };
}

function LedgerSection({ title, headings, rows, emptyText }) {
  return (
    <section className="space-y-2">
      <h3 className="text-sm font-bold text-slate-800">{title}</h3>
      <div className="overflow-x-auto rounded-lg border border-slate-200">
        <table aria-label={title} className="w-full text-left text-sm">
          <thead className="bg-slate-50 text-xs font-semibold text-slate-500 uppercase">
            <tr>
              {headings.map((heading) => (
                <th key={heading} scope="col" className="px-3 py-2">
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody className="divide-y divide-slate-100">
            {rows.length === 0 ? (
              <tr>
                <td colSpan={headings.length} className="px-3 py-4 text-center text-slate-500">
                  {emptyText}
                </td>
              </tr>
            ) : (
              rows
            )}
          </tbody>
        </table>
      </div>
    </section>
  );
}

const cell = 'px-3 py-2 whitespace-nowrap tabular-nums';

export default function LedgerDialog({ customer, cur, onClose }) {
  const [ledger, setLedger] = useState(null);

  useEffect(() => {
    let current = true;
    loadLedger(customer.id).then((loaded) => {
      if (!current) return;
      if (!loaded) window.alert(LEDGER_FAILED_TEXT);
      setLedger(loaded ?? NO_ENTRIES);
    });
    return () => {
      current = false;
    };
  }, [customer.id]);

  const { orders, payments } = ledger ?? NO_ENTRIES;
  return (
    <BookDialog
      title="Customer Khata Ledger"
      subtitle={`${customer.name} (${customer.phone ?? ''}) | Current Due: ${formatMoney(cur, customer.total_due)}`}
      width="max-w-3xl"
      onClose={onClose}
    >
      <div className="space-y-5 px-5 py-4">
        {ledger === null ? (
          <p className="py-8 text-center text-sm text-slate-500">Loading ledger entries...</p>
        ) : (
          <>
            <LedgerSection
              title="Invoices & Credit Sales"
              headings={['Date', 'Invoice #', 'Total', 'Paid', 'Due']}
              emptyText="No credit invoices found."
              rows={orders.map((order, index) => (
                <tr key={`${order.id ?? order.inv_id}:${index}`}>
                  <td className={cell}>{order.date}</td>
                  <td className={`${cell} font-semibold`}>#{order.inv_id}</td>
                  <td className={cell}>{formatMoney(cur, order.amount)}</td>
                  <td className={cell}>{formatMoney(cur, order.paid)}</td>
                  <td className={`${cell} text-rose-600`}>{formatMoney(cur, order.due)}</td>
                </tr>
              ))}
            />
            <LedgerSection
              title="Due Settlement Payments"
              headings={['Date', 'Method', 'Note', 'Amount Paid']}
              emptyText="No payment receipts yet."
              rows={payments.map((payment, index) => (
                <tr key={`${payment.id}:${index}`}>
                  <td className={cell}>{payment.date}</td>
                  <td className={cell}>
                    {payment.payment_method}
                    {payment.pending_sync && (
                      <span className="ml-2 rounded-full bg-amber-100 px-2 py-0.5 text-[11px] font-semibold text-amber-800">
                        Pending Sync
                      </span>
                    )}
                  </td>
                  <td className="px-3 py-2">{payment.note || '-'}</td>
                  <td className={`${cell} font-semibold text-emerald-700`}>
                    {formatMoney(cur, payment.amount)}
                  </td>
                </tr>
              ))}
            />
          </>
        )}
      </div>
      <div className={DIALOG_FOOTER}>
        <button type="button" onClick={onClose} className={SECONDARY_BUTTON}>
          Close
        </button>
      </div>
    </BookDialog>
  );
}
