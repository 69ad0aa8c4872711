// Customer rules: due collection, ledger, reminder link and the customer collection.
import { API } from '../../api/apiPaths.js';
import { isTotalOffline } from '../../api/operatingMode.js';
import {
  deleteOfflineCustomer,
  findCachedRecord,
  getCachedCustomers,
  saveOfflineCustomer,
} from '../masterData.js';
import { toNumber } from '../normalize.js';
import { getAllOfflineOrders } from '../offlineOrders.js';
import { buildDuePayment, putDurably } from '../queues.js';
import { STORES } from '../schema.js';
import { ledgerRow } from './orderFields.js';
import { masterDataRules } from './masterDataRules.js';
import { segmentAfter } from './request.js';

const PATH = API.customers;

// Lowers the cached due at once; the payment itself is queued as a due payment record, which
// synchronisation posts to the cloud (no pending mutation). The lowered due and the queued
// payment are stored in one transaction. The payment keeps the request's client reference.
async function collectDue(request) {
  const id = segmentAfter(request.path, 'customers');
  const amount = toNumber(request.body.amount);
  const customer = id === null ? null : await findCachedRecord(STORES.customers, id);
  const payment =
    !isTotalOffline() && id !== null
      ? buildDuePayment({
          client_ref: request.clientRef,
          customer_id: id,
          customer_name: customer?.name,
          amount,
          payment_method: request.body.payment_method || 'Cash',
          note: request.body.note || '',
        })
      : null;
  if (customer) {
    await saveOfflineCustomer(
      { ...customer, total_due: Math.max(0, toNumber(customer.total_due) - amount) },
      { queued: payment ? [{ storeName: STORES.offlineDuePayments, record: payment }] : [] },
    );
  } else if (payment) {
    await putDurably(STORES.offlineDuePayments, payment);
  }
  return { status: 'success', message: 'Due collected successfully' };
}

async function ledger(request) {
  const id = segmentAfter(request.path, 'customers');
  const orders = await getAllOfflineOrders();
  const rows = orders
    .filter((order) => id !== null && String(order.customer_id) === id)
    .map(ledgerRow);
  return { status: 'success', ledger: rows, orders: rows, payments: [] };
}

export function filterCustomers(customers, { search, hasDue } = {}) {
  const term = String(search ?? '')
    .toLowerCase()
    .trim();
  return customers.filter(
    (customer) =>
      (!term ||
        String(customer.name ?? '')
          .toLowerCase()
          .includes(term) ||
        String(customer.phone ?? '').includes(term)) &&
      (!hasDue || toNumber(customer.total_due) > 0),
  );
}

async function listCustomers(request) {
  const customers = filterCustomers(await getCachedCustomers(), {
    search: request.query('search'),
    hasDue: request.query('has_due'),
  });
  const sum = customers.reduce((total, customer) => total + toNumber(customer.total_due), 0);
  return {
    status: 'success',
    customers,
    summary: {
      total_outstanding_due: sum,
      total_due: sum.toFixed(2),
      customers_with_due: customers.filter((customer) => toNumber(customer.total_due) > 0).length,
      total_customers: customers.length,
      active_customers: customers.length,
    },
  };
}

const pathHas = (text) => (path) => path.includes(PATH) && path.includes(text);

export const customerRules = [
  { matches: pathHas('/collect-due'), methods: null, answer: collectDue },
  { matches: pathHas('/ledger'), methods: null, answer: ledger },
  {
    matches: pathHas('/whatsapp-reminder'),
    methods: null,
    answer: async () => ({ status: 'success', whatsapp_url: '' }),
  },
  ...masterDataRules({
    path: PATH,
    collection: 'customers',
    singular: 'customer',
    remove: deleteOfflineCustomer,
    save: saveOfflineCustomer,
    listAnswer: listCustomers,
  }),
];
