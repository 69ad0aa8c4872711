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
import { buildDuePayment, getPendingOfflineDuePayments, putDurably } from '../queues.js';
import { STORES } from '../schema.js';
import { ledgerRow } from './orderFields.js';
import { masterDataRules } from './masterDataRules.js';
import { segmentAfter } from './request.js';
import { AMOUNT_MESSAGE, isPayableAmount, planDrawerEntry, toCents } from './cashRules.js';
import { localDate } from '../../localDate.js';

const PATH = API.customers;

const MAX_METHOD_LENGTH = 64;

// The collection as it is applied here and in the cloud, or an Error naming what is wrong: a 0
// or negative amount would raise the due, so it is refused on both sides with one message.
export function readCollection(body) {
  const amount = toCents(body.amount);
  const paymentMethod = String(body.payment_method || 'Cash');
  if (!isPayableAmount(amount)) return new Error(AMOUNT_MESSAGE);
  if (paymentMethod.length > MAX_METHOD_LENGTH) return new Error('The payment method is too long.');
  return { amount, paymentMethod, note: String(body.note ?? '') };
}

// Lowers the cached due at once, never below 0; the payment itself is queued as a due payment
// record, which synchronisation posts to the cloud (no pending mutation). The lowered due and
// the queued payment are stored in one transaction; the payment keeps the request's client
// reference. Cash taken goes into the drawer, as the cloud does when the payment reaches it.
async function collectDue(request) {
  const id = segmentAfter(request.path, 'customers');
  const collection = readCollection(request.body);
  if (collection instanceof Error) throw collection;
  const { amount, paymentMethod, note } = collection;
  const customer = id === null ? null : await findCachedRecord(STORES.customers, id);
  const drawer =
    paymentMethod === 'Cash'
      ? planDrawerEntry({
          type: 'in',
          amount,
          reason: `Due collected from ${customer?.name ?? id}`,
        })
      : null;
  const payment =
    !isTotalOffline() && id !== null
      ? buildDuePayment({
          client_ref: request.clientRef,
          customer_id: id,
          customer_name: customer?.name,
          amount,
          payment_method: paymentMethod,
          note,
        })
      : null;
  const lowered = customer
    ? { ...customer, total_due: toCents(Math.max(0, toNumber(customer.total_due) - amount)) }
    : undefined;
  if (lowered) {
    await saveOfflineCustomer(lowered, {
      queued: payment ? [{ storeName: STORES.offlineDuePayments, record: payment }] : [],
    });
  } else if (payment) {
    await putDurably(STORES.offlineDuePayments, payment);
  }
  drawer?.commit();
  return { status: 'success', message: 'Due collected successfully', customer: lowered };
}

// A payment still waiting on this device, as a ledger row like the cloud's.
function queuedPaymentRow(payment) {
  return {
    id: payment.id,
    date: payment.created_at ? localDate(new Date(payment.created_at)) : localDate(),
    payment_method: payment.payment_method,
    note: payment.note,
    amount: toNumber(payment.amount).toFixed(2),
    pending_sync: true,
  };
}

// The customer's offline orders, and the due payments collected on this device that have not
// reached the cloud yet, newest first.
async function ledger(request) {
  const id = segmentAfter(request.path, 'customers');
  const ofCustomer = (record) => id !== null && String(record.customer_id) === id;
  const [orders, payments] = await Promise.all([
    getAllOfflineOrders(),
    getPendingOfflineDuePayments(),
  ]);
  const rows = orders.filter(ofCustomer).map(ledgerRow);
  const paid = payments.filter(ofCustomer).reverse().map(queuedPaymentRow);
  return { status: 'success', ledger: rows, orders: rows, payments: paid };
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
