// The list tabs of the store detail page: what each searches, counts and shows. `money(amount)`
// formats in the store's currency.
import { localDateOnly, localDateTime } from '../shared/dates.js';
import { nameOf, shortId } from '../shared/records.js';
import { Tag } from '../shared/ui.jsx';
import { invoiceStatusTone, stockTag } from './storeDetail.js';

const TwoLines = ({ top, bottom }) => (
  <div>
    <p className="font-medium text-slate-800">{top}</p>
    {bottom && <p className="text-xs text-slate-500">{bottom}</p>}
  </div>
);

export function detailTabs(money) {
  return [
    {
      key: 'users',
      label: 'Users & Staff',
      placeholder: 'Search staff by name, email, phone, role...',
      fields: ['name', 'email', 'phone', 'rank'],
      countText: (n) => `${n} staff member(s)`,
      emptyText: 'No users or cashiers found matching criteria.',
      columns: [
        { label: 'Staff Member', cell: (u) => <TwoLines top={u.name || '-'} /> },
        { label: 'Role / Rank', cell: (u) => u.rank || 'Staff' },
        { label: '4-Digit Security PIN', cell: () => <span className="font-mono">••••</span> },
        {
          label: 'Contact Info',
          cell: (u) => <TwoLines top={u.email || '-'} bottom={u.phone || '-'} />,
        },
        {
          label: 'Status',
          cell: (u) => (
            <Tag tone={(u.status || 'Active') === 'Active' ? 'green' : 'red'}>
              {u.status || 'Active'}
            </Tag>
          ),
        },
        { label: 'Joined Date', cell: (u) => localDateOnly(u.created_at) },
      ],
    },
    {
      key: 'products',
      label: 'Products Catalog',
      placeholder: 'Search products by title, barcode, category...',
      fields: ['name', 'barcode', 'sku', (p) => nameOf(p.category, '')],
      countText: (n) => `${n} product(s)`,
      emptyText: 'No products in catalog matching criteria.',
      columns: [
        { label: 'Product Name', cell: (p) => <TwoLines top={p.name || '-'} /> },
        { label: 'Category', cell: (p) => nameOf(p.category, 'General') },
        { label: 'SKU / Barcode', cell: (p) => p.barcode || p.sku || '-' },
        { label: 'Cost Price', cell: (p) => money(p.cost_price ?? p.cost) },
        { label: 'Selling Price', cell: (p) => money(p.price) },
        {
          label: 'Stock Quantity',
          cell: (p) => {
            const tag = stockTag(p.stock ?? p.stock_quantity);
            return <Tag tone={tag.tone}>{tag.text}</Tag>;
          },
        },
      ],
    },
    {
      key: 'orders',
      label: 'Billing & Invoices',
      placeholder: 'Search invoices by ID, customer name, payment...',
      fields: ['inv_id', 'customer_name', 'customer_phone', 'payment_method'],
      countText: (n) => `${n} transaction(s)`,
      emptyText: 'No billing invoices found matching criteria.',
      columns: [
        { label: 'Invoice #', cell: (o) => o.inv_id || shortId(o.id) },
        { label: 'Date & Time', cell: (o) => localDateTime(o.created_at, o.date || '-') },
        {
          label: 'Customer',
          cell: (o) => (
            <TwoLines top={o.customer_name || 'Walk-in Customer'} bottom={o.customer_phone} />
          ),
        },
        { label: 'Payment Method', cell: (o) => o.payment_method || 'Cash' },
        { label: 'Total Amount', cell: (o) => money(o.amount ?? o.bill_amount) },
        {
          label: 'Status',
          cell: (o) => <Tag tone={invoiceStatusTone(o.status || 'Paid')}>{o.status || 'Paid'}</Tag>,
        },
      ],
    },
    {
      key: 'customers',
      label: 'Customers',
      placeholder: 'Search customers by name or phone...',
      fields: ['customer_name', 'customer_phone'],
      countText: (n) => `${n} customer(s)`,
      emptyText: 'No customers logged for this store.',
      columns: [
        { label: 'Customer Name', cell: (c) => c.customer_name || 'Valued Customer' },
        { label: 'Phone Number', cell: (c) => c.customer_phone || '-' },
        { label: 'Orders Placed', cell: (c) => `${Number(c.orders_count) || 0} invoice(s)` },
        { label: 'Total Spent', cell: (c) => money(c.total_spent) },
        { label: 'Last Visit', cell: (c) => localDateOnly(c.last_order_date) },
      ],
    },
    {
      key: 'returns',
      label: 'Returns & Refunds',
      placeholder: 'Search returns by return ID or customer...',
      fields: ['inv_id', 'customer_name'],
      countText: (n) => `${n} return log(s)`,
      emptyText: 'No return or refund logs recorded for this store.',
      columns: [
        { label: 'Return / Invoice #', cell: (r) => r.inv_id || shortId(r.id) },
        { label: 'Customer', cell: (r) => r.customer_name || 'Customer' },
        { label: 'Refund Amount', cell: (r) => money(r.amount) },
        { label: 'Date', cell: (r) => localDateOnly(r.created_at, r.date || '-') },
        {
          label: 'Status',
          cell: (r) => <Tag tone="red">{r.status || 'Returned'}</Tag>,
        },
      ],
    },
  ];
}
