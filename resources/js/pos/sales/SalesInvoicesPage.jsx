// The sales register: every invoice of the store, the sales still waiting on this device first,
// with reprint through the receipt dialog and sharing on WhatsApp. Read-only.
import { useState } from 'react';
import { ReceiptText } from 'lucide-react';
import { useAuth } from '../../core/session/AuthContext.jsx';
import ReceiptDialog from '../receipts/ReceiptDialog.jsx';
import BookTable from '../books/BookTable.jsx';
import PageHeader from '../../core/layouts/PageHeader.jsx';
import { currencySymbol } from '../books/money.js';
import { openInNewWindow } from '../books/openLink.js';
import { usePagedRows } from '../books/usePagedRows.js';
import InvoiceFilters, { EMPTY_FILTERS } from './InvoiceFilters.jsx';
import InvoiceRow from './InvoiceRow.jsx';
import { NO_PHONE_TEXT, invoiceShareLink } from './shareInvoice.js';
import { useInvoiceList } from './useInvoiceList.js';

const HEADINGS = [
  'SL #',
  'Invoice #',
  'Date & Time',
  'Customer',
  'Items',
  'Total Amount',
  'Paid',
  'Due',
  'Payment Mode',
  'Actions',
];

export default function SalesInvoicesPage() {
  const { store } = useAuth();
  const cur = currencySymbol(store);
  const [filters, setFilters] = useState(EMPTY_FILTERS);
  const [reprinted, setReprinted] = useState(null);
  const { rows, loading, olderInCloud } = useInvoiceList(filters);
  const { shown, offset, pager } = usePagedRows(rows, JSON.stringify(filters));

  const share = (order) => {
    const link = invoiceShareLink(order, store, cur);
    if (link) openInNewWindow(link);
    else window.alert(NO_PHONE_TEXT);
  };

  return (
    <div className="mx-auto max-w-7xl space-y-4">
      <PageHeader
        icon={ReceiptText}
        title="Sales Invoices & Billing Register"
        subtitle="Search past orders, reprint Thermal/Tally tax invoices, and share digital receipts"
      />
      <InvoiceFilters filters={filters} onChange={setFilters} />
      {olderInCloud && (
        <p className="text-xs text-slate-500">
          {`The cloud sent its newest ${olderInCloud.shown} of ${olderInCloud.total} invoices. Search or pick a date to find older ones.`}
        </p>
      )}
      <BookTable
        label="Invoices"
        headings={HEADINGS}
        rows={shown}
        loading={loading}
        loadingText="Loading invoices..."
        emptyText="No invoices found."
        pager={pager}
        renderRow={(order, index) => (
          <InvoiceRow
            key={`${order.is_offline ? 'offline' : 'cloud'}:${order.id ?? order.inv_id}`}
            order={order}
            number={offset + index + 1}
            cur={cur}
            onShare={share}
            onReprint={setReprinted}
          />
        )}
      />
      {/* A reprint is asked for by hand: it never prints by itself, whatever the store's
          automatic printing setting. */}
      <ReceiptDialog
        order={reprinted}
        store={store}
        open={reprinted !== null}
        onClose={() => setReprinted(null)}
        autoPrint={false}
      />
    </div>
  );
}
