// The cash drawer: its balance, money in and out, the list of entries, and manual cash in and
// cash out. Cash sales reach the same drawer from the counter.
import { useEffect, useState } from 'react';
import { Banknote, Wallet } from 'lucide-react';
import { useAuth } from '../../core/session/AuthContext.jsx';
import { useSync } from '../../core/sync/SyncContext.jsx';
import BookTable from '../books/BookTable.jsx';
import PageHeader from '../../core/layouts/PageHeader.jsx';
import SearchField from '../books/SearchField.jsx';
import SuccessBanner from '../books/SuccessBanner.jsx';
import { FIELD, PRIMARY_BUTTON } from '../books/formStyles.js';
import { currencySymbol, toAmount } from '../books/money.js';
import { usePagedRows } from '../books/usePagedRows.js';
import CashEntryDialog from './CashEntryDialog.jsx';
import CashSummaryCards from './CashSummaryCards.jsx';
import TransactionRow from './TransactionRow.jsx';
import {
  QUEUED_TEXT,
  RECORD_FAILED_TEXT,
  overdrawQuestion,
  recordCashEntry,
  successText,
} from './recordCashEntry.js';
import { useCashBook } from './useCashBook.js';

const HEADINGS = [
  'SL #',
  'Date',
  'Type',
  'Description / Reason',
  'Cashier / Staff',
  'Amount',
  'Balance After',
];

const TYPE_FILTERS = [
  ['', 'All Transactions'],
  ['in', 'Cash In Only'],
  ['out', 'Cash Out Only'],
];

// The terminal's own drawer figure (used while it works offline) follows the cloud's whenever
// the cloud answered and nothing recorded here still waits to reach it.
function useDrawerFollowsCloud({ summary, fromCloud }) {
  const { store, updateStoreState } = useAuth();
  const { pendingOrdersCount } = useSync();
  const cloudBalance = fromCloud ? toAmount(summary.current_balance) : null;
  const deviceBalance = toAmount(store?.balance);
  useEffect(() => {
    if (cloudBalance === null || pendingOrdersCount > 0 || cloudBalance === deviceBalance) return;
    updateStoreState({ balance: cloudBalance });
  }, [cloudBalance, deviceBalance, pendingOrdersCount, updateStoreState]);
}

export default function CashTransactionsPage() {
  const { store, updateStoreState } = useAuth();
  const cur = currencySymbol(store);
  const [type, setType] = useState('');
  const [search, setSearch] = useState('');
  const [entryOpen, setEntryOpen] = useState(false);
  const [entryType, setEntryType] = useState('in');
  const [message, setMessage] = useState('');
  const book = useCashBook({ type, search });
  const { shown, offset, pager } = usePagedRows(book.entries, JSON.stringify([type, search]));
  useDrawerFollowsCloud(book);

  const record = async (entry) => {
    const question = overdrawQuestion(entry, toAmount(book.summary.current_balance), cur);
    if (question && !window.confirm(question)) return;
    const outcome = await recordCashEntry(entry);
    if (outcome.kind === 'failed') return window.alert(outcome.message || RECORD_FAILED_TEXT);
    if (outcome.kind !== 'recorded') return;
    setMessage(
      outcome.queued ? `${successText(entry, cur)} ${QUEUED_TEXT}` : successText(entry, cur),
    );
    setEntryOpen(false);
    updateStoreState({ balance: toAmount(outcome.currentBalance) });
    book.reload();
  };

  return (
    <div className="mx-auto max-w-7xl space-y-4">
      <PageHeader
        icon={Wallet}
        title="Cash Register & Drawer Management"
        subtitle="Audit cash drawer balance, inflow, outflow, and manual cash entries"
      >
        <button type="button" onClick={() => setEntryOpen(true)} className={PRIMARY_BUTTON}>
          <Banknote className="h-4 w-4" aria-hidden="true" />
          Cash In / Cash Out
        </button>
      </PageHeader>
      <SuccessBanner message={message} />
      <CashSummaryCards summary={book.summary} cur={cur} />
      <div className="flex flex-wrap items-center gap-3 rounded-xl border border-slate-200 bg-white p-4 shadow-sm">
        <SearchField
          value={search}
          placeholder="Search by Reason / Description..."
          onChange={setSearch}
        />
        <label className="w-52">
          <span className="sr-only">Transaction type</span>
          <select value={type} onChange={(event) => setType(event.target.value)} className={FIELD}>
            {TYPE_FILTERS.map(([value, label]) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
        </label>
      </div>
      <BookTable
        label="Cash transactions"
        headings={HEADINGS}
        rows={shown}
        loading={book.loading}
        loadingText="Loading cash ledger..."
        emptyText="No transactions recorded."
        pager={pager}
        renderRow={(entry, index) => (
          <TransactionRow
            key={entry.id ?? index}
            entry={entry}
            number={offset + index + 1}
            cur={cur}
          />
        )}
      />
      {entryOpen && (
        <CashEntryDialog
          type={entryType}
          cur={cur}
          onTypeChange={setEntryType}
          onSubmit={record}
          onClose={() => setEntryOpen(false)}
        />
      )}
    </div>
  );
}
