// Every cloud API path of the front-end, relative to the API client's base URL. Pages, the local
// API emulator and the synchronisation name their calls from here, so each path is spelt once.
//
// Usage: `apiClient.get(API.customers)`, `sendOrQueue({ method: 'put', url: API.product(7),
// data })`, `API.collectDue(customerId)`. Ids are URI-encoded by the builders.

const AUTH = '/v1/auth';
const VENDOR = '/v1/vendor';
const PLATFORM = '/v1/superadmin';

const under = (base) => (id) => `${base}/${encodeURIComponent(id)}`;

export const API = Object.freeze({
  login: `${AUTH}/login`,
  verifyPin: `${AUTH}/verify-pin`,
  registerCompany: `${AUTH}/register-company`,
  me: `${AUTH}/me`,
  logout: `${AUTH}/logout`,

  products: `${VENDOR}/products`,
  product: under(`${VENDOR}/products`),
  productStock: (id) => `${under(`${VENDOR}/products`)(id)}/stock`,
  categories: `${VENDOR}/categories`,
  category: under(`${VENDOR}/categories`),
  brands: `${VENDOR}/brands`,
  brand: under(`${VENDOR}/brands`),
  catalogueChanges: (since) => `${VENDOR}/catalogue/changes?since=${encodeURIComponent(since)}`,
  customers: `${VENDOR}/customers`,
  customer: under(`${VENDOR}/customers`),
  collectDue: (id) => `${under(`${VENDOR}/customers`)(id)}/collect-due`,
  customerLedger: (id) => `${under(`${VENDOR}/customers`)(id)}/ledger`,
  whatsappReminder: (id) => `${under(`${VENDOR}/customers`)(id)}/whatsapp-reminder`,
  staffs: `${VENDOR}/staffs`,
  staff: under(`${VENDOR}/staffs`),

  checkout: `${VENDOR}/pos/checkout`,
  syncOffline: `${VENDOR}/pos/sync-offline`,
  orders: `${VENDOR}/orders`,
  salesInvoices: `${VENDOR}/sales/invoices`,
  dashboard: `${VENDOR}/dashboard`,
  transactions: `${VENDOR}/transactions`,
  terminals: `${VENDOR}/terminals`,

  store: `${VENDOR}/store`,
  settings: `${VENDOR}/settings`,
  gatewaySettings: `${VENDOR}/settings/gateway`,
  whatsappSettings: `${VENDOR}/settings/whatsapp`,
  whatsappMessages: `${VENDOR}/settings/whatsapp/messages`,
  upiPayload: `${VENDOR}/settings/upi-payload`,

  platformDashboardStats: `${PLATFORM}/dashboard-stats`,
  platformStores: `${PLATFORM}/stores`,
  platformStore: under(`${PLATFORM}/stores`),
  platformStoresBulk: `${PLATFORM}/stores/bulk`,
  platformUsers: `${PLATFORM}/users`,
  platformUser: under(`${PLATFORM}/users`),
  platformUsersBulk: `${PLATFORM}/users/bulk`,
  platformCustomers: `${PLATFORM}/customers`,
  platformCustomerOrders: under(`${PLATFORM}/customers`),
  platformProducts: `${PLATFORM}/products`,
  platformProduct: under(`${PLATFORM}/products`),
  platformProductStatus: (id) => `${under(`${PLATFORM}/products`)(id)}/status`,
  platformProductsBulk: `${PLATFORM}/products/bulk`,
  platformOrders: `${PLATFORM}/orders`,
  platformOrder: under(`${PLATFORM}/orders`),
  platformPayouts: `${PLATFORM}/payouts`,
  platformPayoutStatus: (id) => `${under(`${PLATFORM}/payouts`)(id)}/status`,
  platformExpenses: `${PLATFORM}/expenses`,
  platformExpense: under(`${PLATFORM}/expenses`),
  platformBusinessSummary: `${PLATFORM}/reports/business-summary`,
  platformLogs: `${PLATFORM}/logs`,
  platformLog: under(`${PLATFORM}/logs`),
  platformLogsBulk: `${PLATFORM}/logs/bulk`,
  platformLogsClear: `${PLATFORM}/logs/clear`,
  platformSettings: `${PLATFORM}/settings`,
  platformTestEmail: `${PLATFORM}/settings/test-email`,
  platformDatabaseStatus: `${PLATFORM}/database/status`,
  platformDatabaseMigrate: `${PLATFORM}/database/migrate`,
  platformDatabaseOptimize: `${PLATFORM}/database/optimize`,
});

// Collections whose records the device can create with an id of its own, and the body field
// that names a record of each in other records (a sale line's `product_id`, for example).
export const ID_COLLECTIONS = Object.freeze({
  products: 'product_id',
  categories: 'category_id',
  brands: 'brand_id',
  customers: 'customer_id',
});

// The collection and record id a vendor path names: `/v1/vendor/products/17/stock` gives
// {collection: 'products', id: '17', rest: '/stock'}; a path without an id gives id null; a
// path outside the id collections gives null.
export function recordOfPath(path) {
  const match = /^\/v1\/vendor\/([a-z]+)(?:\/([^/?#]+))?([^?#]*)/.exec(String(path ?? ''));
  if (!match || !(match[1] in ID_COLLECTIONS)) return null;
  let id = match[2] ?? null;
  if (id !== null) {
    try {
      id = decodeURIComponent(id);
    } catch {
      // Kept as sent: the path carries it that way.
    }
  }
  return { collection: match[1], id, rest: match[3] };
}

// The path with its record id replaced, e.g. a device id by the id the cloud gave the record.
export function pathWithId(path, newId) {
  const record = recordOfPath(path);
  if (!record || record.id === null) return path;
  return `${VENDOR}/${record.collection}/${encodeURIComponent(newId)}${record.rest}`;
}
