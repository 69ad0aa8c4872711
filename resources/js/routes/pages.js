// Every page element of the route table, in one place so replacing a placeholder by the real
// page is a one-line change. The sign-in page is part of the first screen; everything behind a
// session loads on first use.
import LoginPage from '../core/session/LoginPage.jsx';
import { lazyDefault } from './lazyModules.js';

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

export const ConsoleDashboardPage = lazyDefault(
  () => import('../console/dashboard/ConsoleDashboardPage.jsx'),
);
export const ConsoleStoresPage = lazyDefault(
  () => import('../console/stores/ConsoleStoresPage.jsx'),
);
export const ConsoleStoreDetailPage = lazyDefault(
  () => import('../console/stores/ConsoleStoreDetailPage.jsx'),
);
export const ConsoleCustomersPage = lazyDefault(
  () => import('../console/customers/ConsoleCustomersPage.jsx'),
);
export const ConsoleUsersPage = lazyDefault(() => import('../console/users/ConsoleUsersPage.jsx'));
export const ConsoleProductsPage = lazyDefault(
  () => import('../console/products/ConsoleProductsPage.jsx'),
);
export const ConsoleOrdersPage = lazyDefault(
  () => import('../console/orders/ConsoleOrdersPage.jsx'),
);
export const ConsolePayoutsPage = lazyDefault(
  () => import('../console/payouts/ConsolePayoutsPage.jsx'),
);
export const ConsoleExpensesPage = lazyDefault(
  () => import('../console/expenses/ConsoleExpensesPage.jsx'),
);
export const ConsoleReportsPage = lazyDefault(
  () => import('../console/reports/ConsoleReportsPage.jsx'),
);
export const ConsoleAuditLogsPage = lazyDefault(
  () => import('../console/logs/ConsoleAuditLogsPage.jsx'),
);
export const ConsoleSettingsPage = lazyDefault(
  () => import('../console/settings/ConsoleSettingsPage.jsx'),
);
