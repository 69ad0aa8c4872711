// The customer book and credit ("khata") register, at /store/customers and /store/dues: what
// each customer spent and owes, due collection online or queued on this device, the ledger,
// WhatsApp reminders and new customers.
import { useState } from 'react';
import { BookUser, UserPlus } from 'lucide-react';
import { useAuth } from '../../core/session/AuthContext.jsx';
import BookTable from '../books/BookTable.jsx';
import PageHeader from '../../core/layouts/PageHeader.jsx';
import SearchField from '../books/SearchField.jsx';
import SuccessBanner from '../books/SuccessBanner.jsx';
import { PRIMARY_BUTTON } from '../books/formStyles.js';
import { currencySymbol } from '../books/money.js';
import { openInNewWindow } from '../books/openLink.js';
import { usePagedRows } from '../books/usePagedRows.js';
import CollectDueDialog from './CollectDueDialog.jsx';
import CustomerRow from './CustomerRow.jsx';
import CustomerSummaryCards from './CustomerSummaryCards.jsx';
import LedgerDialog from './LedgerDialog.jsx';
import NewCustomerDialog from './NewCustomerDialog.jsx';
import { collectDue } from './collectDue.js';
import { safeLink, sendReminder } from './customerMessages.js';
import { saveNewCustomer } from './newCustomer.js';
import { useCustomerBook } from './useCustomerBook.js';

const HEADINGS = [
  'SL #',
  'Customer Name',
  'Phone Number',
  'Total Spent',
  'Outstanding Due',
  'Actions',
];

export default function CustomerDuesPage() {
  const { store } = useAuth();
  const cur = currencySymbol(store);
  const [search, setSearch] = useState('');
  const [onlyDue, setOnlyDue] = useState(false);
  const [dialog, setDialog] = useState(null); // {kind: 'collect' | 'ledger' | 'new', customer}
  const [message, setMessage] = useState('');
  const book = useCustomerBook({ search, onlyDue });
  const { shown, offset, pager } = usePagedRows(
    book.customers,
    JSON.stringify([search, onlyDue]),
    book.total,
  );
  const close = () => setDialog(null);

  const confirmCollection = async ({ amount, amountText, paymentMethod, note }) => {
    const customer = dialog.customer;
    const outcome = await collectDue(customer.id, { amount, paymentMethod, note });
    if (outcome.kind === 'refused') return window.alert(outcome.message);
    if (outcome.kind === 'failed')
      return window.alert(`Failed to save offline due payment: ${outcome.message}`);
    close();
    if (outcome.kind === 'queued') {
      book.showLoweredDue(outcome.customer);
      setMessage(`Offline due payment of ${cur} ${amountText} saved to sync queue.`);
      return undefined;
    }
    setMessage(`Payment of ${cur} ${amountText} recorded successfully.`);
    book.reload();
    const link = safeLink(outcome.whatsappUrl);
    if (link) openInNewWindow(link);
    return undefined;
  };

  const registerCustomer = async (form) => {
    const outcome = await saveNewCustomer(form);
    if (outcome.kind === 'refused' || outcome.kind === 'failed') {
      window.alert(outcome.message);
      return false;
    }
    close();
    if (outcome.kind === 'local') {
      book.showNewCustomer(outcome.customer);
      setMessage('Customer created locally in offline mode.');
    } else {
      book.reload();
    }
    return true;
  };

  const remind = async (customer) => {
    const reminder = await sendReminder(customer, store, cur);
    if (reminder.refused) window.alert(reminder.refused);
    else if (reminder.queued)
      setMessage(`WhatsApp reminder to ${customer.name} queued for sending.`);
    else if (reminder.link) openInNewWindow(reminder.link);
  };

  return (
    <div className="mx-auto max-w-7xl space-y-4">
      <PageHeader
        icon={BookUser}
        title="Customer Management & Khata Dues"
        subtitle="Track customer credit ledger, record due settlements, and send WhatsApp reminders"
      >
        <button type="button" onClick={() => setDialog({ kind: 'new' })} className={PRIMARY_BUTTON}>
          <UserPlus className="h-4 w-4" aria-hidden="true" />
          New Customer
        </button>
      </PageHeader>
      <SuccessBanner message={message} />
      <CustomerSummaryCards summary={book.summary} listLength={book.customers.length} cur={cur} />
      <div className="flex flex-wrap items-center gap-4 rounded-xl border border-slate-200 bg-white p-4 shadow-sm">
        <SearchField
          value={search}
          placeholder="Search by Customer Name, Phone, Email..."
          onChange={setSearch}
        />
        <label className="flex items-center gap-2 text-sm font-medium text-slate-700">
          <input
            type="checkbox"
            checked={onlyDue}
            onChange={(event) => setOnlyDue(event.target.checked)}
            className="h-4 w-4 rounded border-slate-300"
          />
          Pending Dues Only
        </label>
      </div>
      <BookTable
        label="Customers"
        headings={HEADINGS}
        rows={shown}
        loading={book.loading}
        loadingText="Loading customers..."
        emptyText="No customers found."
        pager={pager}
        renderRow={(customer, index) => (
          <CustomerRow
            key={customer.id}
            customer={customer}
            number={offset + index + 1}
            cur={cur}
            waiting={book.waiting.get(String(customer.id)) ?? 0}
            onLedger={(c) => setDialog({ kind: 'ledger', customer: c })}
            onRemind={remind}
            onCollect={(c) => setDialog({ kind: 'collect', customer: c })}
          />
        )}
      />
      {dialog?.kind === 'collect' && (
        <CollectDueDialog
          customer={dialog.customer}
          cur={cur}
          onConfirm={confirmCollection}
          onClose={close}
        />
      )}
      {dialog?.kind === 'ledger' && (
        <LedgerDialog customer={dialog.customer} cur={cur} onClose={close} />
      )}
      {dialog?.kind === 'new' && <NewCustomerDialog onSubmit={registerCustomer} onClose={close} />}
    </div>
  );
}
