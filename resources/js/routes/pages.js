// Every page element of the route table, in one place so replacing a placeholder by the real
// page is a one-line change. The sign-in page is part of the first screen; everything behind a
// session loads on first use.
import LoginPage from '../core/session/LoginPage.jsx';
import { lazyDefault } from './lazyModules.js';
import { placeholderPage } from './PlaceholderPage.jsx';

export { LoginPage };

export const RegisterCompanyPage = lazyDefault(
  () => import('../core/session/RegisterCompanyPage.jsx'),
);
export const PosCounterPage = lazyDefault(() => import('../pos/counter/PosCounterPage.jsx'));

export const StoreLayout = lazyDefault(() => import('../core/layouts/StoreLayout.jsx'));
export const ConsoleLayout = lazyDefault(() => import('../core/layouts/ConsoleLayout.jsx'));

export const StoreDashboardPage = lazyDefault(
  () => import('../store/dashboard/StoreDashboardPage.jsx'),
);
export const CategoriesBrandsPage = lazyDefault(
  () => import('../store/categories/CategoriesBrandsPage.jsx'),
);
export const ProductCatalogPage = lazyDefault(
  () => import('../store/products/ProductCatalogPage.jsx'),
);
export const SalesInvoicesPage = lazyDefault(() => import('../pos/sales/SalesInvoicesPage.jsx'));
export const CustomerDuesPage = lazyDefault(() => import('../pos/customers/CustomerDuesPage.jsx'));
export const CashTransactionsPage = lazyDefault(
  () => import('../pos/cash/CashTransactionsPage.jsx'),
);
export const PaymentGatewayPage = lazyDefault(
  () => import('../pos/payments/PaymentGatewayPage.jsx'),
);
export const WhatsAppAutomationPage = lazyDefault(
  () => import('../store/whatsapp/WhatsAppAutomationPage.jsx'),
);
export const StoreSettingsPage = lazyDefault(
  () => import('../store/settings/StoreSettingsPage.jsx'),
);
export const HelpCenterPage = lazyDefault(() => import('../store/help/HelpCenterPage.jsx'));
export const AboutPage = lazyDefault(() => import('../store/about/AboutPage.jsx'));

export const ConsoleDashboardPage = placeholderPage('Console Dashboard');
export const ConsoleStoresPage = placeholderPage('Console Stores');
export const ConsoleStoreDetailPage = placeholderPage('Console Store Detail');
export const ConsoleCustomersPage = placeholderPage('Console Customers');
export const ConsoleUsersPage = placeholderPage('Console Users');
export const ConsoleProductsPage = placeholderPage('Console Products');
export const ConsoleOrdersPage = placeholderPage('Console Orders');
export const ConsolePayoutsPage = placeholderPage('Console Payouts');
export const ConsoleExpensesPage = placeholderPage('Console Expenses');
export const ConsoleReportsPage = placeholderPage('Console Reports');
export const ConsoleAuditLogsPage = placeholderPage('Console Audit Logs');
export const ConsoleSettingsPage = placeholderPage('Console Settings');
