// The business summary of one store or all stores over a date range: sales, discounts, expenses,
// net profit and the takings by payment method.
import { useCallback, useEffect, useId, useState } from 'react';
import { Filter, RefreshCw } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from '../shared/cloudCalls.js';
import { moneyText, storeCurrency, toAmount } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { Button, FailureLine, PageHeader, Panel } from '../shared/ui.jsx';
import { useStoreChoices } from '../shared/useStoreChoices.js';

const NO_FILTERS = { store_id: '', date_from: '', date_to: '' };

// Only the filters that are set are sent.
const summaryParams = (filters) =>
  Object.fromEntries(Object.entries(filters).filter(([, value]) => value !== ''));

function FilterBar({ filters, onChange, storeChoices, onApply, busy }) {
  const ids = { store: useId(), from: useId(), to: useId() };
  const set = (key) => (event) => onChange({ ...filters, [key]: event.target.value });
  const control = 'rounded-lg border border-slate-200 bg-white px-2.5 py-1.5 text-sm';
  return (
    <div className="mb-6 flex flex-wrap items-center gap-4 rounded-xl border border-slate-200 bg-white px-4 py-3 shadow-sm">
      <span className="flex items-center gap-1.5 text-sm font-semibold text-slate-700">
        <Filter className="h-4 w-4" aria-hidden="true" />
        Filters:
      </span>
      <span className="flex items-center gap-2 text-sm">
        <label htmlFor={ids.store}>Store:</label>
        <select
          id={ids.store}
          value={filters.store_id}
          onChange={set('store_id')}
          className={control}
        >
          <option value="">All Stores (Aggregate)</option>
          {storeChoices.map((store) => (
            <option key={store.value} value={store.value}>
              {store.label}
            </option>
          ))}
        </select>
      </span>
      <span className="flex items-center gap-2 text-sm">
        <label htmlFor={ids.from}>From:</label>
        <input
          id={ids.from}
          type="date"
          value={filters.date_from}
          onChange={set('date_from')}
          className={control}
        />
      </span>
      <span className="flex items-center gap-2 text-sm">
        <label htmlFor={ids.to}>To:</label>
        <input
          id={ids.to}
          type="date"
          value={filters.date_to}
          onChange={set('date_to')}
          className={control}
        />
      </span>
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
        <table className="w-full text-sm">
          <thead className="bg-slate-50">
            <tr>
              {['Payment Method', 'Transactions Count', 'Total Ingested'].map((head) => (
                <th
                  key={head}
                  className="px-4 py-2 text-left text-xs font-semibold text-slate-500 uppercase"
                >
                  {head}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {breakdown.length === 0 ? (
              <tr>
                <td colSpan={3} className="px-4 py-6 text-center text-slate-500">
                  No transactions recorded for this period.
                </td>
              </tr>
            ) : (
              breakdown.map((row, index) => (
                <tr key={row.payment_method ?? index} className="border-t border-slate-100">
                  <td className="px-4 py-2 font-medium">{row.payment_method || 'Cash'}</td>
                  <td className="px-4 py-2">{Number(row.count) || 0}</td>
                  <td className="px-4 py-2 font-semibold">{money(row.total_amount)}</td>
                </tr>
              ))
            )}
          </tbody>
        </table>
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
