// A customer's invoices across the platform, loaded when the dialog opens.
import { useEffect, useState } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from '../shared/cloudCalls.js';
import { localDateOnly } from '../shared/dates.js';
import Dialog from '../shared/Dialog.jsx';
import PlainTable from '../shared/PlainTable.jsx';
import { moneyText, toAmount } from '../shared/money.js';
import { nameOf, shortId } from '../shared/records.js';
import { Button } from '../shared/ui.jsx';

const HEADS = ['Invoice #', 'Date', 'Cashier', 'Payment', 'Amount', 'Due'];

const historyCells = (money) => (order) => [
  <span className="font-mono">#{order.order_number || shortId(order.id)}</span>,
  localDateOnly(order.created_at),
  nameOf(order.user, 'Staff'),
  order.payment_method || 'Cash',
  <span className="font-semibold">{money(order.amount)}</span>,
  <span className="text-red-600">{toAmount(order.due) > 0 ? money(order.due) : '-'}</span>,
];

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

  const body = loading ? (
    <p className="py-8 text-center text-sm text-slate-500">Loading invoice history...</p>
  ) : (
    <PlainTable
      heads={HEADS}
      rows={orders}
      cells={historyCells(money)}
      emptyText="No invoices recorded for this contact."
    />
  );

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
