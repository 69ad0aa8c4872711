// A customer's invoices across the platform, loaded when the dialog opens.
import { useEffect, useState } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from '../shared/cloudCalls.js';
import { localDateOnly } from '../shared/dates.js';
import Dialog from '../shared/Dialog.jsx';
import { moneyText, toAmount } from '../shared/money.js';
import { nameOf, shortId } from '../shared/records.js';
import { Button } from '../shared/ui.jsx';

const HEADS = ['Invoice #', 'Date', 'Cashier', 'Payment', 'Amount', 'Due'];

function HistoryTable({ orders, money }) {
  return (
    <table className="w-full text-sm">
      <thead className="bg-slate-50">
        <tr>
          {HEADS.map((head) => (
            <th
              key={head}
              className="px-3 py-2 text-left text-xs font-semibold text-slate-500 uppercase"
            >
              {head}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {orders.map((order, index) => (
          <tr key={order.id ?? index} className="border-t border-slate-100">
            <td className="px-3 py-2 font-mono">#{order.order_number || shortId(order.id)}</td>
            <td className="px-3 py-2">{localDateOnly(order.created_at)}</td>
            <td className="px-3 py-2">{nameOf(order.user, 'Staff')}</td>
            <td className="px-3 py-2">{order.payment_method || 'Cash'}</td>
            <td className="px-3 py-2 font-semibold">{money(order.amount)}</td>
            <td className="px-3 py-2 text-red-600">
              {toAmount(order.due) > 0 ? money(order.due) : '-'}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export default function CustomerHistoryDialog({ customer, currency, onClose }) {
  const [orders, setOrders] = useState([]);
  const [loading, setLoading] = useState(true);
  const money = (amount) => moneyText(amount, currency);

  useEffect(() => {
    let current = true;
    readFromCloud(API.platformCustomerOrders(customer.customer_phone ?? '')).then((result) => {
      if (!current) return;
      if (result.ok) setOrders(Array.isArray(result.data.orders) ? result.data.orders : []);
      else console.error('Console customer history load failed:', result.message);
      setLoading(false);
    });
    return () => {
      current = false;
    };
  }, [customer]);

  let body;
  if (loading)
    body = <p className="py-8 text-center text-sm text-slate-500">Loading invoice history...</p>;
  else if (orders.length === 0)
    body = (
      <p className="py-8 text-center text-sm text-slate-500">
        No invoices recorded for this contact.
      </p>
    );
  else body = <HistoryTable orders={orders} money={money} />;

  return (
    <Dialog
      title={`${customer.customer_name || 'Customer'} - Invoices & Purchase History`}
      subtitle={`${customer.customer_phone || '-'} • Store: ${nameOf(customer.store, 'Retail Store')}`}
      onClose={onClose}
      width="max-w-3xl"
      footer={<Button onClick={onClose}>Close</Button>}
    >
      <div className="mb-4 grid gap-3 sm:grid-cols-3">
        {[
          ['Total Orders', Number(customer.total_orders) || 0],
          ['Total Spent', money(customer.total_spent)],
          ['Outstanding Due', money(customer.total_due)],
        ].map(([label, value]) => (
          <div key={label} className="rounded-lg border border-slate-200 bg-slate-50 p-3">
            <p className="text-xs font-semibold text-slate-500 uppercase">{label}</p>
            <p className="mt-1 text-lg font-bold text-slate-900">{value}</p>
          </div>
        ))}
      </div>
      {body}
    </Dialog>
  );
}
