import { render, screen } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import AppRoutes from './AppRoutes.jsx';
import { TestAuthProvider } from '../core/session/AuthContext.jsx';

// The session context as RequireAuth and HomeRedirect read it, fed by the test.
vi.mock('../core/session/AuthContext.jsx', async () => {
  const { createContext, useContext } = await import('react');
  const AuthContext = createContext(null);
  return { useAuth: () => useContext(AuthContext), TestAuthProvider: AuthContext.Provider };
});
vi.mock('../core/layouts/StoreLayout.jsx', () => ({
  default: ({ children }) => <div data-testid="store-layout">{children}</div>,
}));
vi.mock('../core/layouts/ConsoleLayout.jsx', () => ({
  default: ({ children }) => <div data-testid="console-layout">{children}</div>,
}));
vi.mock('../core/session/LoginPage.jsx', () => ({ default: () => <h1>Sign in</h1> }));
vi.mock('../core/session/RegisterCompanyPage.jsx', () => ({ default: () => <h1>Register</h1> }));
vi.mock('../pos/counter/PosCounterPage.jsx', () => ({ default: () => <h1>POS Counter</h1> }));
vi.mock('../pos/sales/SalesInvoicesPage.jsx', () => ({
  default: () => <h1>Sales & Invoices</h1>,
}));
vi.mock('../pos/customers/CustomerDuesPage.jsx', () => ({
  default: () => <h1>Customers & Dues</h1>,
}));
vi.mock('../pos/cash/CashTransactionsPage.jsx', () => ({
  default: () => <h1>Cash Transactions</h1>,
}));
vi.mock('../store/dashboard/StoreDashboardPage.jsx', () => ({
  default: () => <h1>Store Dashboard</h1>,
}));
vi.mock('../store/help/HelpCenterPage.jsx', () => ({ default: () => <h1>Help Center</h1> }));
vi.mock('../store/about/AboutPage.jsx', () => ({ default: () => <h1>About</h1> }));
vi.mock('../pos/payments/PaymentGatewayPage.jsx', () => ({
  default: () => <h1>Payment Gateway</h1>,
}));
vi.mock('../store/whatsapp/WhatsAppAutomationPage.jsx', () => ({
  default: () => <h1>WhatsApp Automation</h1>,
}));
vi.mock('../store/settings/StoreSettingsPage.jsx', () => ({
  default: () => <h1>Store Settings</h1>,
}));
vi.mock('../store/categories/CategoriesBrandsPage.jsx', () => ({
  default: () => <h1>Categories & Brands</h1>,
}));
vi.mock('../store/products/ProductCatalogPage.jsx', () => ({
  default: () => <h1>Product Catalogue</h1>,
}));
vi.mock('../console/dashboard/ConsoleDashboardPage.jsx', () => ({
  default: () => <h1>Console Dashboard</h1>,
}));
vi.mock('../console/stores/ConsoleStoresPage.jsx', () => ({
  default: () => <h1>Console Stores</h1>,
}));
vi.mock('../console/stores/ConsoleStoreDetailPage.jsx', () => ({
  default: () => <h1>Console Store Detail</h1>,
}));
vi.mock('../console/customers/ConsoleCustomersPage.jsx', () => ({
  default: () => <h1>Console Customers</h1>,
}));
vi.mock('../console/users/ConsoleUsersPage.jsx', () => ({ default: () => <h1>Console Users</h1> }));
vi.mock('../console/products/ConsoleProductsPage.jsx', () => ({
  default: () => <h1>Console Products</h1>,
}));
vi.mock('../console/orders/ConsoleOrdersPage.jsx', () => ({
  default: () => <h1>Console Orders</h1>,
}));
vi.mock('../console/payouts/ConsolePayoutsPage.jsx', () => ({
  default: () => <h1>Console Payouts</h1>,
}));
vi.mock('../console/expenses/ConsoleExpensesPage.jsx', () => ({
  default: () => <h1>Console Expenses</h1>,
}));
vi.mock('../console/reports/ConsoleReportsPage.jsx', () => ({
  default: () => <h1>Console Reports</h1>,
}));
vi.mock('../console/logs/ConsoleAuditLogsPage.jsx', () => ({
  default: () => <h1>Console Audit Logs</h1>,
}));
vi.mock('../console/settings/ConsoleSettingsPage.jsx', () => ({
  default: () => <h1>Console Settings</h1>,
}));

const storeUser = { id: 7, name: 'Cashier', rank: 'Staff', store_id: 3 };
const superAdmin = { id: 1, name: 'Operator', rank: 'Super Admin' };

let auth;

function signedIn(user) {
  auth = { user, loading: false, isAuthenticated: Boolean(user) };
}

function checkingSession() {
  auth = { user: null, loading: true, isAuthenticated: false };
}

function open(path, earlierPath) {
  const initialEntries = earlierPath ? [earlierPath, path] : [path];
  const router = createMemoryRouter([{ path: '*', element: <AppRoutes /> }], {
    initialEntries,
    initialIndex: initialEntries.length - 1,
  });
  const tree = () => (
    <TestAuthProvider value={auth}>
      <RouterProvider router={router} />
    </TestAuthProvider>
  );
  const view = render(tree());
  router.rerender = () => view.rerender(tree());
  return router;
}

beforeEach(() => signedIn(storeUser));

describe('route table', () => {
  it.each([
    ['/store/dashboard', 'Store Dashboard', 'store-layout'],
    ['/store/pos', 'POS Counter', 'store-layout'],
    ['/store/categories', 'Categories & Brands', 'store-layout'],
    ['/store/products', 'Product Catalogue', 'store-layout'],
    ['/store/sales', 'Sales & Invoices', 'store-layout'],
    ['/store/customers', 'Customers & Dues', 'store-layout'],
    ['/store/dues', 'Customers & Dues', 'store-layout'],
    ['/store/transactions', 'Cash Transactions', 'store-layout'],
    ['/store/payment-gateway', 'Payment Gateway', 'store-layout'],
    ['/store/whatsapp', 'WhatsApp Automation', 'store-layout'],
    ['/store/settings', 'Store Settings', 'store-layout'],
    ['/store/help', 'Help Center', 'store-layout'],
    ['/store/learning', 'Help Center', 'store-layout'],
    ['/store/about', 'About', 'store-layout'],
    ['/dashboard', 'Console Dashboard', 'console-layout'],
    ['/stores', 'Console Stores', 'console-layout'],
    ['/stores/42', 'Console Store Detail', 'console-layout'],
    ['/customers', 'Console Customers', 'console-layout'],
    ['/users', 'Console Users', 'console-layout'],
    ['/products', 'Console Products', 'console-layout'],
    ['/orders', 'Console Orders', 'console-layout'],
    ['/payouts', 'Console Payouts', 'console-layout'],
    ['/expenses', 'Console Expenses', 'console-layout'],
    ['/reports', 'Console Reports', 'console-layout'],
    ['/logs', 'Console Audit Logs', 'console-layout'],
    ['/settings', 'Console Settings', 'console-layout'],
  ])('%s shows %s inside its layout', async (path, heading, layout) => {
    const router = open(path);
    expect(await screen.findByTestId(layout)).toContainElement(
      await screen.findByRole('heading', { name: heading }),
    );
    expect(router.state.location.pathname).toBe(path);
  });

  it.each([
    ['/login', 'Sign in'],
    ['/register', 'Register'],
  ])('%s renders without a session and without a layout', async (path, heading) => {
    signedIn(null);
    const router = open(path);
    expect(await screen.findByRole('heading', { name: heading })).toBeInTheDocument();
    expect(screen.queryByTestId('store-layout')).toBeNull();
    expect(router.state.location.pathname).toBe(path);
  });
});

describe('redirects replace the history entry', () => {
  it.each([
    ['/store', '/store/dashboard'],
    ['/no/such/page', '/store/pos'],
    ['/store/pos/extra', '/store/pos'],
    ['/', '/store/pos'],
  ])('%s ends at %s, and back skips the redirecting path', async (path, target) => {
    const router = open(path, '/store/about');
    expect(router.state.location.pathname).toBe(target);
    expect(router.state.historyAction).toBe('REPLACE');
    await router.navigate(-1);
    expect(router.state.location.pathname).toBe('/store/about');
  });

  it.each(['Admin', 'Staff', 'Vendor', undefined])(
    'rank %s opening / lands on the counter',
    (rank) => {
      signedIn({ ...storeUser, rank });
      const router = open('/');
      expect(router.state.location.pathname).toBe('/store/pos');
    },
  );

  it('shows the console dashboard at / for the platform operator without a URL change', async () => {
    signedIn(superAdmin);
    const router = open('/');
    expect(await screen.findByTestId('console-layout')).toContainElement(
      await screen.findByRole('heading', { name: 'Console Dashboard' }),
    );
    expect(router.state.location.pathname).toBe('/');
  });
});

describe('RequireAuth', () => {
  it('shows only the spinner while the session check runs', () => {
    checkingSession();
    const router = open('/store/products');
    expect(screen.getByRole('status', { name: 'Checking session' })).toBeInTheDocument();
    expect(screen.queryByTestId('store-layout')).toBeNull();
    expect(router.state.location.pathname).toBe('/store/products');
  });

  it('sends a visitor without a session to the sign-in page', () => {
    signedIn(null);
    const router = open('/store/products');
    expect(router.state.location.pathname).toBe('/login');
    expect(router.state.historyAction).toBe('REPLACE');
    expect(screen.getByRole('heading', { name: 'Sign in' })).toBeInTheDocument();
  });

  it('moves from the spinner to the sign-in page once the check ends without a session', () => {
    checkingSession();
    const router = open('/stores/5');
    expect(router.state.location.pathname).toBe('/stores/5');
    signedIn(null);
    router.rerender();
    expect(router.state.location.pathname).toBe('/login');
  });
});
