// Every store's sales invoices, with a printable receipt view.
import { useState } from 'react';
import { AlertCircle, CheckCircle2, ReceiptText, Trash2 } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import ListPage from '../shared/ListPage.jsx';
import { localDateTime } from '../shared/dates.js';
import { moneyText, storeCurrency } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { asOptions, nameOf } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import { Button, IconButton, Tag } from '../shared/ui.jsx';
import { useServerList } from '../shared/useServerList.js';
import { useStoreChoices } from '../shared/useStoreChoices.js';
import { invoiceNumber } from './receiptLines.js';
import ReceiptViewDialog from './ReceiptViewDialog.jsx';

const PAYMENT_OPTIONS = [
  { label: 'Cash', value: 'Cash' },
  { label: 'Card', value: 'Card' },
  { label: 'UPI / QR', value: 'UPI' },
  { label: 'Due / Credit', value: 'Due' },
];
const STATUS_OPTIONS = asOptions(['Completed', 'Pending', 'Refunded', 'Cancelled']);
const SETTLED = new Set(['Completed', 'Paid']);

function orderColumns({ currencyOf, onReceipt, onDelete }) {
  return [
    {
      key: 'order_number',
      label: 'Invoice #',
      sortable: true,
      render: (_number, row) => (
        <div>
          <p className="font-mono font-semibold whitespace-nowrap text-slate-900">
            #{invoiceNumber(row)}
          </p>
          <p className="text-xs text-slate-500">{localDateTime(row.created_at)}</p>
        </div>
      ),
    },
    { key: 'store', label: 'Store', render: (store) => nameOf(store, 'Store') },
    {
      key: 'customer_name',
      label: 'Customer / Phone',
      render: (name, row) => (
        <div>
          <p>{name || 'Walk-in Customer'}</p>
          {row.customer_phone && <p className="text-xs text-slate-500">{row.customer_phone}</p>}
        </div>
      ),
    },
    { key: 'user', label: 'Cashier / Staff', render: (user) => nameOf(user, 'Cashier') },
    {
      key: 'payment_method',
      label: 'Payment',
      sortable: true,
      render: (method) => method || 'Cash',
    },
    {
      key: 'amount',
      label: 'Total Amount',
      sortable: true,
      render: (amount, row) => (
        <span className="font-semibold">{moneyText(amount, currencyOf(row))}</span>
      ),
    },
    {
      key: 'status',
      label: 'Status',
      sortable: true,
      render: (status) => {
        const shown = status || 'Completed';
        return SETTLED.has(shown) ? (
          <Tag tone="green" icon={CheckCircle2}>
            {shown}
          </Tag>
        ) : (
          <Tag tone="amber" icon={AlertCircle}>
            {shown}
          </Tag>
        );
      },
    },
    {
      key: 'actions',
      label: 'Actions',
      render: (_value, row) => (
        <div className="flex items-center gap-1">
          <Button icon={ReceiptText} title="View Invoice Receipt" onClick={() => onReceipt(row)}>
            Receipt
          </Button>
          <IconButton
            icon={Trash2}
            title="Delete Invoice"
            tone="red"
            onClick={() => onDelete(row)}
          />
        </div>
      ),
    },
  ];
}

function ConsoleOrdersPage() {
  const platformCurrency = usePlatformCurrency();
  const list = useServerList({ endpoint: API.platformOrders, selectable: true });
  const storeChoices = useStoreChoices();
  // null, or {order} shown as a receipt.
  const [openDialog, setOpenDialog] = useState(null);
  const currencyOf = (row) => storeCurrency(row.store, platformCurrency);

  const filters = [
    { key: 'store_id', label: 'Store', options: storeChoices },
    { key: 'payment_method', label: 'Payment Method', options: PAYMENT_OPTIONS },
    { key: 'status', label: 'Status', options: STATUS_OPTIONS },
  ];

  const writes = recordWrites(list, {
    recordUrl: API.platformOrder,
    texts: { remove: 'Failed to delete invoice: ' },
  });

  const columns = orderColumns({
    currencyOf,
    onReceipt: (order) => setOpenDialog({ order }),
    onDelete: (row) =>
      writes.remove(row, `Are you sure you want to delete sales invoice '${invoiceNumber(row)}'?`),
  });

  return (
    <ListPage
      title="Sales Invoices & Receipts"
      description="The platform-wide ledger of every store's sales invoices."
      list={list}
      columns={columns}
      filters={filters}
    >
      {openDialog && (
        <ReceiptViewDialog
          order={openDialog.order}
          currency={currencyOf(openDialog.order)}
          onClose={() => setOpenDialog(null)}
        />
      )}
    </ListPage>
  );
}

export default operatorOnly(ConsoleOrdersPage);
