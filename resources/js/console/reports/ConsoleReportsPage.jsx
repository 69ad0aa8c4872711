// The business summary of one store or all stores over a date range: sales, discounts, expenses,
// net profit and the takings by payment method.
import { useCallback, useEffect, useState } from 'react';
import { Filter, RefreshCw } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from '../shared/cloudCalls.js';
import { INLINE_CONTROL, InlineField } from '../shared/FormFields.jsx';
import { moneyText, storeCurrency, toAmount } from '../shared/money.js';
import PlainTable from '../shared/PlainTable.jsx';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { Button, FailureLine, PageHeader, Panel } from '../shared/ui.jsx';
import { useStoreChoices } from '../shared/useStoreChoices.js';

const NO_FILTERS = { store_id: '', date_from: '', date_to: '' };

// Only the filters that are set are sent.
const summaryParams = (filters) =>
  Object.fromEntries(Object.entries(filters).filter(([, value]) => value !== ''));

function DateFilter({ label, value, onChange }) {
  return (
    <InlineField label={label}>
      {(id) => (
        <input
          id={id}
          type="date"
          value={value}
          onChange={(event) => onChange(event.target.value)}
          className={INLINE_CONTROL}
        />
      )}
    </InlineField>
  );
}

function FilterBar({ filters, onChange, storeChoices, onApply, busy }) {
  const set = (key) => (value) => onChange({ ...filters, [key]: value });
  return (
    <div className="mb-6 flex flex-wrap items-center gap-4 rounded-xl border border-slate-200 bg-white px-4 py-3 shadow-sm">
      <span className="flex items-center gap-1.5 text-sm font-semibold text-slate-700">
        <Filter className="h-4 w-4" aria-hidden="true" />
        Filters:
      </span>
      <InlineField label="Store:">
        {(id) => (
          <select
            id={id}
            value={filters.store_id}
            onChange={(event) => set('store_id')(event.target.value)}
            className={INLINE_CONTROL}
          >
            <option value="">All Stores (Aggregate)</option>
            {storeChoices.map((store) => (
              <option key={store.value} value={store.value}>
                {store.label}
              </option>
            ))}
          </select>
        )}
      </InlineField>
      <DateFilter label="From:" value={filters.date_from} onChange={set('date_from')} />
      <DateFilter label="To:" value={filters.date_to} onChange={set('date_to')} />
      <Button variant="primary" onClick={onApply} disabled={busy}>
        Apply Filter
      </Button>
    </div>
  );
}

function SummaryCard({ label, value, note, tone = 'text-slate-900' }) {
  return (
    <div className="rounded-xl border border-slate-200 bg-white p-5 shadow-sm">
      <p className="text-sm font-medium text-slate-500">{label}</p>
      <p className={`mt-2 text-2xl font-bold ${tone}`}>{value}</p>
      <p className="mt-1 text-xs text-slate-500">{note}</p>
    </div>
  );
}

function Summary({ summary, currency }) {
  const money = (value) => moneyText(value, currency);
  const breakdown = Array.isArray(summary.payment_breakdown) ? summary.payment_breakdown : [];
  const profit = toAmount(summary.net_profit);
  return (
    <>
      <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-4">
        <SummaryCard
          label="Gross Sales"
          value={money(summary.gross_sales)}
          note={`${Number(summary.total_orders) || 0} Invoices Issued`}
        />
        <SummaryCard
          label="Total Discounts"
          value={`-${money(summary.total_discount)}`}
          note="Direct cashier deductions"
        />
        <SummaryCard
          label="Operating Expenses"
          value={`-${money(summary.total_expenses)}`}
          note="Recorded operational costs"
        />
        <SummaryCard
          label="Net Profit"
          value={money(profit)}
          note="Net Sales minus Expenses"
          tone={profit >= 0 ? 'text-emerald-600' : 'text-red-600'}
        />
      </div>
      <Panel title="Payment Methods Breakdown" className="mt-6">
        <PlainTable
          heads={['Payment Method', 'Transactions Count', 'Total Ingested']}
          rows={breakdown}
          rowKey={(row) => row.payment_method}
          cells={(row) => [
            <span className="font-medium">{row.payment_method || 'Cash'}</span>,
            Number(row.count) || 0,
            <span className="font-semibold">{money(row.total_amount)}</span>,
          ]}
          emptyText="No transactions recorded for this period."
        />
      </Panel>
    </>
  );
}

function ConsoleReportsPage() {
  const platformCurrency = usePlatformCurrency();
  const storeChoices = useStoreChoices();
  const [filters, setFilters] = useState(NO_FILTERS);
  // The summary shown and the filters it was asked with.
  const [shown, setShown] = useState(null);
  const [loading, setLoading] = useState(true);
  const [failure, setFailure] = useState(null);

  const load = useCallback((asked) => {
    setLoading(true);
    readFromCloud(API.platformBusinessSummary, summaryParams(asked)).then((result) => {
      if (result.ok) {
        setShown({ summary: result.data, filters: asked });
        setFailure(null);
      } else {
        console.error('Console business summary load failed:', result.message);
        setFailure(`The business summary could not be loaded: ${result.message}`);
      }
      setLoading(false);
    });
  }, []);
  useEffect(() => load(NO_FILTERS), [load]);

  const chosenStore = storeChoices.find((store) => store.value === shown?.filters.store_id);
  const currency = chosenStore ? storeCurrency(chosenStore, platformCurrency) : platformCurrency;

  let body;
  if (loading || (!shown && !failure))
    body = (
      <p role="status" className="py-16 text-center text-sm text-slate-500">
        Calculating Financial Summaries...
      </p>
    );
  else if (shown) body = <Summary summary={shown.summary} currency={currency} />;

  return (
    <div>
      <PageHeader
        title="Business Reports & Financials"
        description="Comprehensive sales audit, discount tracking, and Net Profit & Loss ledger."
      >
        <Button icon={RefreshCw} spin={loading} disabled={loading} onClick={() => load(filters)}>
          Refresh Analysis
        </Button>
      </PageHeader>
      <FilterBar
        filters={filters}
        onChange={setFilters}
        storeChoices={storeChoices}
        onApply={() => load(filters)}
        busy={loading}
      />
      {failure && <FailureLine>{failure}</FailureLine>}
      {body}
    </div>
  );
}

export default operatorOnly(ConsoleReportsPage);
