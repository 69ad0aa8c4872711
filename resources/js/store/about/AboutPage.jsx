// The about page: what this build is, whether the cloud is reachable, and which store and
// operator this terminal serves.
import { CircleCheck, Cpu, Store } from 'lucide-react';
import { useAuth } from '../../core/session/AuthContext.jsx';
import { useSync } from '../../core/sync/SyncContext.jsx';
import AboutBanner from './AboutBanner.jsx';
import {
  ARCHITECTURE,
  BUILD_TAG,
  CLOUD_API,
  LOCAL_DATABASE,
  PRODUCT_NAME,
  STABILITY,
} from './aboutFacts.js';
import { buildFacts, releaseVersion } from './buildFacts.js';
import CapabilityCards from './CapabilityCards.jsx';
import { currencyWithCode } from './currencyCode.js';
import FactPanel from './FactPanel.jsx';

function buildRows(version) {
  return [
    ['Software Product:', PRODUCT_NAME],
    ['Release Version:', version],
    ['Build Tag:', BUILD_TAG],
    ['Architecture:', ARCHITECTURE],
    ['Local Database:', LOCAL_DATABASE],
    ['Cloud API Gateway:', CLOUD_API],
    [
      'Build Stability:',
      <span key="stability" className="inline-flex items-center gap-1.5 text-emerald-700">
        <CircleCheck className="h-4 w-4" aria-hidden="true" />
        {STABILITY}
      </span>,
    ],
  ];
}

function storeRows(store, user) {
  return [
    ['Registered Phone:', store?.phone || 'Not Configured'],
    ['GSTIN / Tax ID:', store?.tax_number || 'N/A'],
    ['Currency Symbol:', currencyWithCode(store?.currency)],
    ['Active Operator:', `${user?.name ?? ''} [${user?.rank || 'Staff'}]`],
    ['Deployment Type:', 'Multi-Vendor SaaS Tenant'],
  ];
}

export default function AboutPage() {
  const { user, store } = useAuth();
  const { isOnline } = useSync();
  const version = releaseVersion(buildFacts());

  return (
    <div className="mx-auto max-w-6xl space-y-5">
      <AboutBanner version={version} isOnline={isOnline} />
      <div className="grid gap-5 lg:grid-cols-2">
        <FactPanel
          title="System Specification & Build Metadata"
          icon={Cpu}
          rows={buildRows(version)}
        />
        <FactPanel
          title="Active Store Deployment"
          icon={Store}
          lead={store?.name || 'Main Flagship Store'}
          rows={storeRows(store, user)}
        />
      </div>
      <CapabilityCards />
      <p className="text-center text-xs text-slate-500">
        Designed for retail billing counters, supermarkets, pharmacies, apparel, and wholesale
        businesses.
      </p>
    </div>
  );
}
