// What a completed sale changes in the cached catalogue and customers: the same rules whether
// the cloud took the sale or the device keeps it. Only a credit sale raises a due, by its own
// due; a due is never set from an order.
import { findCachedRecord, saveOfflineCustomer, saveOfflineProduct } from './masterData.js';
import { firstNonEmpty, toNumber } from './normalize.js';
import { STORES } from './schema.js';

// Lowers cached stock for each sold line, never below 0; a missing or zero quantity counts
// as 1. Lines are applied one after another so repeated products add up.
async function lowerStock(items) {
  for (const line of items) {
    const productId = firstNonEmpty(line?.product_id, line?.id);
    if (productId === undefined) continue;
    const product = await findCachedRecord(STORES.products, productId);
    if (!product) continue;
    const quantity = toNumber(line.quantity) || 1;
    await saveOfflineProduct({
      ...product,
      stock: Math.max(0, toNumber(product.stock) - quantity),
    });
  }
}

// The cached customer with the sale's due added; null when the sale leaves no due or the
// customer is not cached.
async function raiseCustomerDue(customerId, due) {
  if (isEmptyId(customerId) || !(due > 0)) return null;
  const customer = await findCachedRecord(STORES.customers, customerId);
  if (!customer) return null;
  return saveOfflineCustomer({ ...customer, total_due: toNumber(customer.total_due) + due });
}

const isEmptyId = (id) => id === undefined || id === null || id === '';

function saleDue(order) {
  return toNumber(order?.due ?? order?.due_amount ?? 0);
}

// Resolves with the customer record whose due changed, or null.
export async function applySaleToCaches(order) {
  if (Array.isArray(order?.items)) await lowerStock(order.items);
  return raiseCustomerDue(order?.customer_id, saleDue(order));
}
