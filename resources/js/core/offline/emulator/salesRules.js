// Offline sale, order list and dashboard answers.
import { API } from '../../api/apiPaths.js';
import { getCachedCustomers, getCachedProducts } from '../masterData.js';
import { toNumber } from '../normalize.js';
import { getAllOfflineOrders, saveOfflineOrder } from '../offlineOrders.js';
import { applySaleToCaches } from '../saleEffects.js';
import { LOW_STOCK_LIMIT } from './productFilter.js';
import { orderAmount } from './orderFields.js';
import { localDate, localTimeHm } from '../../localDate.js';
import { readBalance, writeBalance } from './storeRecord.js';

// Only cash takings move the drawer, as in the cloud: UPI, card and credit never do.
export function cashTakings(order) {
  const paid = toNumber(order.paid);
  return order.payment_method === 'Cash' && paid > 0 ? paid : 0;
}

function addSaleToCashInHand(order) {
  const takings = cashTakings(order);
  if (takings === 0) return;
  try {
    writeBalance(readBalance() + takings);
  } catch {
    // An unreadable store record keeps its balance; the sale itself is already stored.
  }
}

// The sale is stored before anything else, so caches and cash follow only a stored sale. It
// reaches the cloud through the offline order upload, not as a pending mutation.
async function checkout(request) {
  const body = request.body;
  const key = body.offline_id || body.inv_id || `OFF-${Date.now()}`;
  const order = await saveOfflineOrder({
    ...body,
    id: key,
    offline_id: key,
    inv_id: key,
    created_at: new Date().toISOString(),
    date: body.date || localDate(),
    time: body.time || localTimeHm(),
  });
  await applySaleToCaches(body);
  addSaleToCashInHand(body);
  return { status: 'success', message: 'Order processed offline successfully.', order };
}

async function listOrders() {
  const orders = await getAllOfflineOrders();
  const page = { data: orders, total: orders.length };
  return { status: 'success', orders: page, ...page };
}

export function dashboardMetrics({ products, orders, customers, balance, today }) {
  const todays = orders.filter(
    (order) => order.date === today || String(order.created_at ?? '').startsWith(today),
  );
  const sumAmounts = (list) => list.reduce((total, order) => total + orderAmount(order), 0);
  return {
    today_sales: sumAmounts(todays),
    total_sales: sumAmounts(orders),
    total_orders: orders.length,
    today_orders: todays.length,
    total_products: products.length,
    total_customers: customers.length,
    total_dues: customers.reduce((total, customer) => total + toNumber(customer.total_due), 0),
    low_stock_count: products.filter((product) => toNumber(product.stock) <= LOW_STOCK_LIMIT)
      .length,
    current_balance: balance,
  };
}

async function dashboard() {
  const [products, orders, customers] = await Promise.all([
    getCachedProducts(),
    getAllOfflineOrders(),
    getCachedCustomers(),
  ]);
  const metrics = dashboardMetrics({
    products,
    orders,
    customers,
    balance: readBalance(),
    today: localDate(),
  });
  return {
    status: 'success',
    stats: metrics,
    metrics,
    recent_orders: orders.slice(0, 10),
    top_products: products.slice(0, 5),
  };
}

export const salesRules = [
  {
    matches: (path) => path.includes(API.checkout),
    methods: ['post'],
    answer: checkout,
  },
  {
    matches: (path) => path.includes(API.orders) || path.includes(API.salesInvoices),
    methods: null,
    answer: listOrders,
  },
  { matches: (path) => path.includes(API.dashboard), methods: null, answer: dashboard },
];
