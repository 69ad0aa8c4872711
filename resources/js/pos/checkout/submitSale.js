// Completing a sale: the cloud (or the local engine) first; on any failure the sale is stored
// in the offline store and still completed, so a confirmed payment never loses a sale.
import apiClient from '../../core/api/apiClient.js';
import {
  getAllOfflineOrders,
  saveOfflineOrder,
  getCachedProductsWithIds,
  saveOfflineProduct,
  getCachedCustomers,
  saveOfflineCustomer,
  getAuthStore,
  setAuthStore,
} from '../../core/offline/offlineStore.js';
import { makeInvoiceNumber } from './invoiceNumber.js';
import { buildSaleOrder } from './saleOrder.js';
import { lowerStock } from './stockUpdate.js';

// Invoice numbers made on this page, so two sales within one millisecond tick still differ.
const issuedNumbers = new Set();

async function freeInvoiceNumber(storeId, nowMs) {
  const taken = new Set(issuedNumbers);
  for (const order of await getAllOfflineOrders()) {
    for (const key of [order.offline_id, order.inv_id, order.id]) if (key) taken.add(String(key));
  }
  const number = makeInvoiceNumber(storeId, nowMs, (candidate) => taken.has(candidate));
  issuedNumbers.add(number);
  return number;
}

// The customer record written for a walk-in with a phone, or for a customer made offline.
export function autoSavedCustomer(order, customer, nowMs) {
  if (!order.customer_phone) return null;
  if (customer?.id && !String(customer.id).startsWith('local_')) return null;
  return {
    id: customer?.id || `local_${nowMs}`,
    name: order.customer_name,
    phone: order.customer_phone,
    total_due: order.due,
  };
}

async function storeOffline(order, { method, paid, customer }) {
  const record = await saveOfflineOrder({ ...order, created_at: new Date().toISOString() });

  const sold = await getCachedProductsWithIds(
    order.items.map((item) => item.product_id ?? item.id),
  );
  const { changed } = lowerStock(sold, order.items);
  for (const product of changed) {
    try {
      await saveOfflineProduct(product);
    } catch (error) {
      console.error('Stock update error:', error);
    }
  }

  if (customer?.id && order.due > 0) {
    try {
      const cached = (await getCachedCustomers()).find((c) => String(c.id) === String(customer.id));
      if (cached) {
        await saveOfflineCustomer({
          ...cached,
          total_due: (Number(cached.total_due) || 0) + order.due,
        });
      }
    } catch (error) {
      console.error('Customer due update error:', error);
    }
  }

  if (method === 'Cash' || paid > 0) {
    try {
      const store = getAuthStore() ?? {};
      const takings = method === 'Cash' ? paid : order.amount || 0;
      setAuthStore({ ...store, balance: (Number(store.balance) || 0) + takings });
    } catch {
      // The drawer balance is a convenience figure; the sale itself is already stored.
    }
  }
  return record;
}

function checkoutFailure(data) {
  return new Error(data?.message || 'Checkout failed');
}

// input: {cart, totals, method, paid, due, customer, customerName, customerPhone, storeId}
// Resolves with {order, online, savedCustomer, soldItems}; never rejects for a network reason.
export async function submitSale(input) {
  const nowMs = Date.now();
  const invoiceNumber = await freeInvoiceNumber(input.storeId, nowMs);
  const order = buildSaleOrder({ ...input, invoiceNumber, now: new Date(nowMs) });

  const savedCustomer = autoSavedCustomer(order, input.customer, nowMs);
  if (savedCustomer) {
    saveOfflineCustomer(savedCustomer).catch((error) =>
      console.error('Customer auto-save error:', error),
    );
  }

  try {
    const { data } = await apiClient.post('/v1/vendor/pos/checkout', order);
    if (data?.status !== 'success') throw checkoutFailure(data);
    const completed = data.order ?? { ...order, created_at: new Date().toISOString() };
    if (data.whatsapp_url) completed.whatsapp_url = data.whatsapp_url;
    return { order: completed, online: true, savedCustomer, soldItems: order.items };
  } catch (error) {
    console.warn('POS checkout fallback to direct offline storage:', error);
    const record = await storeOffline(order, input);
    return { order: record, online: false, savedCustomer, soldItems: order.items };
  }
}
