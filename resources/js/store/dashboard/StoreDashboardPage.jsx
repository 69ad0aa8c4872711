// The store's landing page: the last known headline figures at once, refreshed once per visit
// from the cloud, and links to the daily workflows.
import { useAuth } from '../../core/session/AuthContext.jsx';
import DashboardBanner from './DashboardBanner.jsx';
import { dashboardCards } from './dashboardFigures.js';
import FigureCards from './FigureCards.jsx';
import QuickWorkflows from './QuickWorkflows.jsx';
import useDashboardMetrics from './useDashboardMetrics.js';

export default function StoreDashboardPage() {
  const { store } = useAuth();
  const metrics = useDashboardMetrics();
  return (
    <div className="mx-auto max-w-6xl space-y-6">
      <DashboardBanner storeName={store?.name} />
      <FigureCards cards={dashboardCards(metrics, store)} />
      <QuickWorkflows />
    </div>
  );
}
