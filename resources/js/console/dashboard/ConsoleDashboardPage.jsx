// The platform operator's landing page: platform-wide figures, the last seven days of sales and
// the newest stores.
import { useCallback, useEffect, useState } from 'react';
import { Link } from 'react-router';
import { ArrowRight, Receipt, RefreshCw, Store, TrendingUp, Users, Wallet } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from '../shared/cloudCalls.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { Button, FailureLine, LoadingPanel, PageHeader, Panel, Tag } from '../shared/ui.jsx';
import { chartDays, dashboardCards, recentStores, storeContact } from './dashboardFigures.js';

const CARD_ICONS = {
  revenue: Wallet,
  stores: Store,
  users: Users,
  profit: TrendingUp,
  expenses: Receipt,
};

function FigureCard({ card }) {
  const Icon = CARD_ICONS[card.key];
  return (
    <div className="flex flex-col rounded-xl border border-slate-200 bg-white p-5 shadow-sm">
      <div className="flex items-start justify-between gap-3">
        <p className="text-sm font-medium text-slate-500">{card.label}</p>
        <span className="rounded-lg bg-slate-900 p-2 text-teal-300">
          <Icon className="h-4 w-4" aria-hidden="true" />
        </span>
      </div>
      <div className="mt-auto pt-3">
        <p className="text-2xl font-bold text-slate-900" data-testid={`card-${card.key}`}>
          {card.value}
        </p>
        <p className="mt-2 text-xs font-semibold text-teal-700">{card.tag}</p>
      </div>
    </div>
  );
}

function SalesTrajectory({ days, currency }) {
  return (
    <Panel
      title="7-Day Sales Trajectory"
      description="Daily revenue ingested through the POS sync gateway."
      className="lg:col-span-2"
      actions={
        <Link to="/reports" className="text-sm font-semibold text-teal-700 hover:underline">
          Full Analytics
        </Link>
      }
    >
      {days.length === 0 ? (
        <p className="py-8 text-center text-sm text-slate-500">
          No sales recorded in the last 7 days.
        </p>
      ) : (
        <ul className="space-y-3">
          {days.map((day) => (
            <li key={day.date}>
              <div className="flex justify-between text-sm">
                <span className="font-medium text-slate-700">{day.date}</span>
                <span className="text-slate-600">
                  {`${currency}${day.revenue.toLocaleString()} (${day.orders} orders)`}
                </span>
              </div>
              <div className="mt-1 h-2 rounded-full bg-slate-100">
                <div
                  data-testid="sales-bar"
                  className="h-2 rounded-full bg-teal-500"
                  style={{ width: `${day.width}%` }}
                />
              </div>
            </li>
          ))}
        </ul>
      )}
    </Panel>
  );
}

function RecentStores({ stores }) {
  return (
    <Panel
      title="Recent Stores"
      actions={
        <Link to="/stores" className="text-sm font-semibold text-teal-700 hover:underline">
          View All
        </Link>
      }
    >
      {stores.length === 0 ? (
        <p className="py-8 text-center text-sm text-slate-500">No stores created yet.</p>
      ) : (
        <ul className="divide-y divide-slate-100">
          {stores.map((store) => (
            <li key={store.id} className="flex items-center justify-between gap-3 py-2.5">
              <div className="min-w-0">
                <p className="truncate text-sm font-semibold text-slate-800">{store.name}</p>
                <p className="truncate text-xs text-slate-500">{storeContact(store)}</p>
              </div>
              <Tag tone={store.status === 'Active' ? 'green' : 'grey'}>{store.status}</Tag>
            </li>
          ))}
        </ul>
      )}
      <Link
        to="/stores"
        className="mt-4 flex items-center justify-center gap-2 rounded-lg bg-slate-900 px-4 py-2 text-sm font-semibold text-white hover:bg-slate-800"
      >
        Manage All Stores
        <ArrowRight className="h-4 w-4" aria-hidden="true" />
      </Link>
    </Panel>
  );
}

function ConsoleDashboardPage() {
  const currency = usePlatformCurrency();
  const [stats, setStats] = useState(null);
  const [loading, setLoading] = useState(true);
  const [failure, setFailure] = useState(null);

  const load = useCallback(() => {
    setLoading(true);
    readFromCloud(API.platformDashboardStats).then((result) => {
      if (result.ok) {
        setStats(result.data);
        setFailure(null);
      } else {
        console.error('Console dashboard load failed:', result.message);
        setStats((shown) => shown ?? {});
        setFailure(`Dashboard figures could not be loaded: ${result.message}`);
      }
      setLoading(false);
    });
  }, []);
  useEffect(load, [load]);

  if (stats === null) return <LoadingPanel text="Loading Dashboard Metrics..." />;
  return (
    <div>
      <PageHeader
        title="Platform Overview"
        description="Live operational & financial performance across all connected stores."
      >
        <Button icon={RefreshCw} spin={loading} disabled={loading} onClick={load}>
          Refresh Data
        </Button>
      </PageHeader>
      {failure && <FailureLine>{failure}</FailureLine>}
      <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-5">
        {dashboardCards(stats, currency).map((card) => (
          <FigureCard key={card.key} card={card} />
        ))}
      </div>
      <div className="mt-6 grid gap-6 lg:grid-cols-3">
        <SalesTrajectory days={chartDays(stats)} currency={currency} />
        <RecentStores stores={recentStores(stats)} />
      </div>
    </div>
  );
}

export default operatorOnly(ConsoleDashboardPage);
