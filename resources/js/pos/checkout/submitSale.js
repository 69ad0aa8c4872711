// Completing a sale. With the cloud in use, the sale is first kept on the device (strict
// durability) as "sending", then sent with a time limit:
// - the cloud takes it: it leaves the device's queue and the receipt shows the cloud's record;
// - no answer, a 5xx or the relay's offline answer: it stays queued for the synchronisation and
//   the local engine applies it to the caches and the drawer, as it does for any offline sale;
// - the cloud refuses it (4xx): nothing is kept and the cashier sees the cloud's first error;
// - the session ended (401): the sale stays queued under the store that made it.
// A reload or crash during the call leaves a "sending" sale, which is simply part of the queue;
// the cloud's duplicate rule makes a resend of a sale it already has harmless. While the
// terminal works offline the local engine takes the sale as a whole.
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import { failureKind, firstErrorMessage } from '../../core/api/cloudAnswers.js';
import { offlineTransport } from '../../core/api/offlineTransport.js';
import { shouldRouteOffline } from '../../core/api/operatingMode.js';
import {
  addSyncNotice,
  applySaleToCaches,
  getCachedCustomers,
  getCheckoutTimeLimitMs,
  removeOfflineOrder,
  saveOfflineCustomer,
  saveOfflineOrder,
} from '../../core/offline/offlineStore.js';
import { nextInvoiceNumber } from './invoiceNumber.js';
import { buildSaleOrder } from './saleOrder.js';

export const CHECKOUT_FAILED_TEXT = 'Checkout failed';

// The cloud refused the sale; nothing was kept. `invoiceNumber` may serve the corrected sale.
export class SaleRefused extends Error {
  constructor(message, invoiceNumber) {
    super(message);
    this.name = 'SaleRefused';
    this.invoiceNumber = invoiceNumber;
  }
}

// Neither the cloud nor this terminal kept the sale.
export class SaleNotStored extends Error {
  constructor(cause) {
    super('The sale could not be stored on this terminal', { cause });
    this.name = 'SaleNotStored';
  }
}

async function keepBeforeSending(order, now) {
  try {
    return await saveOfflineOrder({
      ...order,
      created_at: now.toISOString(),
      sync_state: 'sending',
      sending_since: now.getTime(),
    });
  } catch (error) {
    throw new SaleNotStored(error);
  }
}

// The local engine's offline sale: the kept record becomes a queued one, and stock, due and
// drawer follow. A failure leaves the kept record, which is still queued.
async function keepQueued(kept) {
  const { sync_state: _state, sending_since: _since, ...order } = kept;
  const body = JSON.stringify({ ...order, sync_state: 'queued' });
  const { data } = await offlineTransport({ method: 'post', url: API.checkout, data: body });
  return data?.status === 'success' ? data.order : kept;
}

async function refuse(kept, body) {
  await removeOfflineOrder(kept.offline_id);
  throw new SaleRefused(firstErrorMessage(body, CHECKOUT_FAILED_TEXT), kept.inv_id);
}

function completedOrder(data, kept) {
  const { sync_state: _state, sending_since: _since, owner: _owner, ...order } = kept;
  const completed = data.order ? { ...data.order } : order;
  if (data.whatsapp_url) completed.whatsapp_url = data.whatsapp_url;
  return completed;
}

async function completeWithCloud(order, now) {
  const kept = await keepBeforeSending(order, now);
  let response;
  try {
    response = await apiClient.post(API.checkout, order, {
      cloudOnly: true,
      timeout: getCheckoutTimeLimitMs(),
    });
  } catch (error) {
    const kind = failureKind(error);
    if (kind === 'refused') return refuse(kept, error.response.data);
    console.warn('POS checkout fallback to direct offline storage:', error);
    if (kind === 'unauthorised') return { order: kept, online: false };
    return { order: await keepQueued(kept), online: false };
  }
  if (response.data?.status !== 'success') return refuse(kept, response.data);
  await removeOfflineOrder(kept.offline_id);
  const completed = completedOrder(response.data, kept);
  if (completed.inv_id && completed.inv_id !== order.inv_id) {
    await addSyncNotice({
      id: `renumbered:${order.inv_id}`,
      kind: 'renumbered',
      sent_inv_id: order.inv_id,
      stored_inv_id: completed.inv_id,
    }).catch((error) => console.error('Sale number notice could not be kept:', error));
  }
  await applySaleToCaches(order).catch((error) => console.error('Stock update error:', error));
  return { order: completed, online: true };
}

async function completeOnDevice(order) {
  const { data } = await apiClient.post(API.checkout, order);
  if (data?.status !== 'success') throw new SaleNotStored(new Error(data?.message));
  return { order: data.order, online: false };
}

// The customer record as the counter should now list it: the attached customer with its due
// raised by the sale, or, for a sale with a phone and no stored customer, a new `local_`
// record holding this sale's due. Null when there is nothing to list.
async function customerAfterSale(order, customer, nowMs) {
  try {
    const id = customer?.id;
    if (id !== undefined && id !== null && id !== '') {
      const cached = (await getCachedCustomers()).find((c) => String(c.id) === String(id));
      if (cached) return cached;
      if (!String(id).startsWith('local_')) return null;
    }
    if (!order.customer_phone) return null;
    return await saveOfflineCustomer({
      id: id || `local_${nowMs}`,
      name: order.customer_name,
      phone: order.customer_phone,
      total_due: order.due,
    });
  } catch (error) {
    console.error('Customer auto-save error:', error);
    return null;
  }
}

// input: {cart, totals, method, paid, due, customer, customerName, customerPhone, storeId,
// invoiceNumber?}. Resolves with {order, online, savedCustomer, soldItems}; rejects with
// SaleRefused or SaleNotStored, never for a missing network.
export async function submitSale(input) {
  const now = new Date();
  let invoiceNumber = input.invoiceNumber;
  try {
    invoiceNumber ??= await nextInvoiceNumber(input.storeId);
  } catch (error) {
    throw new SaleNotStored(error);
  }
  const order = buildSaleOrder({ ...input, invoiceNumber, now });
  const outcome = shouldRouteOffline()
    ? await completeOnDevice(order)
    : await completeWithCloud(order, now);
  const savedCustomer = await customerAfterSale(order, input.customer, now.getTime());
  return { ...outcome, savedCustomer, soldItems: order.items };
}
