// The route table. Every path matches exactly; every redirect replaces the history entry.
import { Suspense } from 'react';
import { matchPath, Navigate, Route, Routes } from 'react-router';
import HomeRedirect from './HomeRedirect.jsx';
import LayoutPage from './LayoutPage.jsx';
import * as pages from './pages.js';
import RequireAuth from './RequireAuth.jsx';

const LAYOUTS = { store: pages.StoreLayout, console: pages.ConsoleLayout };

// [path, layout, page], in declaration order; all of them need a session.
const GUARDED_PAGES = [
  ['/store/dashboard', 'store', pages.StoreDashboardPage],
  ['/store/pos', 'store', pages.PosCounterPage],
  ['/store/categories', 'store', pages.CategoriesBrandsPage],
  ['/store/products', 'store', pages.ProductCatalogPage],
  ['/store/sales', 'store', pages.SalesInvoicesPage],
  ['/store/customers', 'store', pages.CustomerDuesPage],
  ['/store/dues', 'store', pages.CustomerDuesPage],
  ['/store/transactions', 'store', pages.CashTransactionsPage],
  ['/store/payment-gateway', 'store', pages.PaymentGatewayPage],
  ['/store/whatsapp', 'store', pages.WhatsAppAutomationPage],
  ['/store/settings', 'store', pages.StoreSettingsPage],
  ['/store/help', 'store', pages.HelpCenterPage],
  ['/store/learning', 'store', pages.HelpCenterPage],
  ['/store/about', 'store', pages.AboutPage],
  ['/dashboard', 'console', pages.ConsoleDashboardPage],
  ['/stores', 'console', pages.ConsoleStoresPage],
  ['/stores/:id', 'console', pages.ConsoleStoreDetailPage],
  ['/customers', 'console', pages.ConsoleCustomersPage],
  ['/users', 'console', pages.ConsoleUsersPage],
  ['/products', 'console', pages.ConsoleProductsPage],
  ['/orders', 'console', pages.ConsoleOrdersPage],
  ['/payouts', 'console', pages.ConsolePayoutsPage],
  ['/expenses', 'console', pages.ConsoleExpensesPage],
  ['/reports', 'console', pages.ConsoleReportsPage],
  ['/logs', 'console', pages.ConsoleAuditLogsPage],
  ['/settings', 'console', pages.ConsoleSettingsPage],
];

// Starts fetching the layout and page of a signed-in path at once, while the session check and
// the route's first render still run, instead of after them.
export function preloadPath(pathname) {
  const entry = GUARDED_PAGES.find(([path]) => matchPath(path, pathname));
  if (!entry) return;
  const [, layout, Page] = entry;
  LAYOUTS[layout].preload?.();
  Page.preload?.();
}

function guarded(element) {
  return <RequireAuth>{element}</RequireAuth>;
}

export default function AppRoutes() {
  return (
    <Routes>
      <Route path="/login" element={<pages.LoginPage />} />
      <Route
        path="/register"
        element={
          <Suspense fallback={null}>
            <pages.RegisterCompanyPage />
          </Suspense>
        }
      />
      <Route path="/" element={guarded(<HomeRedirect />)} />
      <Route path="/store" element={guarded(<Navigate to="/store/dashboard" replace />)} />
      {GUARDED_PAGES.map(([path, layout, Page]) => (
        <Route
          key={path}
          path={path}
          element={guarded(<LayoutPage layout={LAYOUTS[layout]} page={Page} />)}
        />
      ))}
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
