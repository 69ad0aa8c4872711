// One store as the cloud reports it: banner, security PIN, figures and its lists tab by tab.
import { useCallback, useEffect, useState } from 'react';
import { Link, useParams } from 'react-router';
import { ArrowLeft, ChevronRight, Mail, MapPin, Phone, RefreshCw, Store } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from '../shared/cloudCalls.js';
import { moneyText, storeCurrency } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { FailureLine, IconButton, LoadingPanel, Tag } from '../shared/ui.jsx';
import DetailListTab from './DetailListTab.jsx';
import PinCard from './PinCard.jsx';
import { detailFigures, detailOf } from './storeDetail.js';
import { detailTabs } from './storeDetailTabs.jsx';
import StoreOverviewTab from './StoreOverviewTab.jsx';
import { storeStatusTone } from './storeRules.js';

const OVERVIEW = 'overview';

function Figure({ label, value }) {
  return (
    <div className="rounded-xl border border-slate-200 bg-white p-4 shadow-sm">
      <p className="text-xs font-semibold tracking-wide text-slate-500 uppercase">{label}</p>
      <p className="mt-1 text-xl font-bold text-slate-900">{value}</p>
    </div>
  );
}

function Banner({ store }) {
  const contact = [
    [Mail, store.email],
    [Phone, store.phone],
    [MapPin, store.address],
  ].filter(([, value]) => value);
  return (
    <div className="rounded-xl bg-slate-900 p-6 text-white shadow-sm">
      <div className="flex flex-wrap items-center gap-3">
        <Store className="h-6 w-6 text-teal-300" aria-hidden="true" />
        <span className="text-xl font-bold">{store.name}</span>
        <Tag tone={storeStatusTone(store.status || 'Active')}>{store.status || 'Active'}</Tag>
      </div>
      <p className="mt-1 font-mono text-xs text-slate-400">ID: {store.id}</p>
      {contact.length > 0 && (
        <div className="mt-3 flex flex-wrap gap-x-6 gap-y-1 text-sm text-slate-300">
          {contact.map(([Icon, value]) => (
            <span key={value} className="flex items-center gap-1.5">
              <Icon className="h-4 w-4" aria-hidden="true" />
              {value}
            </span>
          ))}
        </div>
      )}
    </div>
  );
}

function ConsoleStoreDetailPage() {
  const { id } = useParams();
  const platformCurrency = usePlatformCurrency();
  const [detail, setDetail] = useState(null);
  const [loading, setLoading] = useState(true);
  const [failure, setFailure] = useState(null);
  const [activeTab, setActiveTab] = useState(OVERVIEW);
  const [searches, setSearches] = useState({});

  const load = useCallback(() => {
    setLoading(true);
    readFromCloud(API.platformStore(id)).then((result) => {
      if (result.ok) {
        setDetail(detailOf(result.data));
        setFailure(null);
      } else {
        console.error('Console store detail load failed:', result.message);
        setFailure(`Store details could not be loaded: ${result.message}`);
      }
      setLoading(false);
    });
  }, [id]);
  useEffect(load, [load]);

  if (loading) return <LoadingPanel text="Loading store details and records..." />;
  const store = detail?.store ?? {};
  const currency = storeCurrency(store, platformCurrency);
  const money = (amount) => moneyText(amount, currency);
  const figures = detail && detailFigures(detail);
  const tabs = detailTabs(money);
  const active = tabs.find((tab) => tab.key === activeTab);

  return (
    <div className="space-y-6">
      <div className="flex flex-wrap items-center gap-3">
        <Link
          to="/stores"
          title="Back to Stores"
          aria-label="Back to Stores"
          className="rounded-lg border border-slate-200 bg-white p-2 text-slate-600 hover:bg-slate-50"
        >
          <ArrowLeft className="h-4 w-4" aria-hidden="true" />
        </Link>
        <div className="min-w-0 flex-1">
          <nav
            aria-label="Store breadcrumb"
            className="flex items-center gap-1 text-xs text-slate-500"
          >
            <Link to="/stores" className="hover:underline">
              Stores
            </Link>
            <ChevronRight className="h-3 w-3" aria-hidden="true" />
            <span>{store.name || 'Store Details'}</span>
          </nav>
          <h1 className="truncate text-2xl font-bold text-slate-900">
            {store.name || 'Store Details'}
          </h1>
        </div>
        <IconButton icon={RefreshCw} title="Refresh Store Data" onClick={load} />
      </div>
      {failure && <FailureLine>{failure}</FailureLine>}
      {detail && (
        <>
          <div className="grid gap-4 lg:grid-cols-3">
            <div className="lg:col-span-2">
              <Banner store={store} />
            </div>
            <PinCard pin={store.pin} isDefault={store.pin_is_default === true} />
          </div>
          <div className="grid gap-4 sm:grid-cols-3 xl:grid-cols-6">
            <Figure label="Total Sales" value={money(figures.totalSales)} />
            <Figure label="Invoices / Orders" value={figures.orders} />
            <Figure label="Catalog Items" value={figures.products} />
            <Figure label="Staff Members" value={figures.staff} />
            <Figure label="Customers" value={figures.customers} />
            <Figure label="Returns / Refunds" value={figures.returns} />
          </div>
          <div className="overflow-hidden rounded-xl border border-slate-200 bg-white shadow-sm">
            <div role="tablist" className="flex flex-wrap gap-1 border-b border-slate-200 px-2">
              {[{ key: OVERVIEW, label: 'Store Overview' }, ...tabs].map((tab) => (
                <button
                  key={tab.key}
                  type="button"
                  role="tab"
                  aria-selected={tab.key === activeTab}
                  onClick={() => setActiveTab(tab.key)}
                  className={`border-b-2 px-4 py-3 text-sm font-semibold ${
                    tab.key === activeTab
                      ? 'border-slate-900 text-slate-900'
                      : 'border-transparent text-slate-500 hover:text-slate-800'
                  }`}
                >
                  {tab.label}
                  {tab.key !== OVERVIEW && (
                    <span className="ml-2 rounded-full bg-slate-100 px-2 py-0.5 text-xs text-slate-600">
                      {detail[tab.key].length}
                    </span>
                  )}
                </button>
              ))}
            </div>
            <div role="tabpanel">
              {active ? (
                <DetailListTab
                  tab={active}
                  rows={detail[active.key]}
                  search={searches[active.key] ?? ''}
                  onSearch={(text) => setSearches((all) => ({ ...all, [active.key]: text }))}
                />
              ) : (
                <StoreOverviewTab store={store} currency={currency} />
              )}
            </div>
          </div>
        </>
      )}
    </div>
  );
}

export default operatorOnly(ConsoleStoreDetailPage);
