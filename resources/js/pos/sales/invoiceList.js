// The sales register's list: the sales still waiting on this device, then the cloud's orders.
import { readOrder } from '../receipts/orderFields.js';

// An offline sale as the register lists it: marked, with its offline key as its id.
export function markOffline(order) {
  return { ...order, is_offline: true, id: order.offline_id || order.inv_id };
}

// The orders of a cloud answer: `orders.data`, else `orders` when it is a list, else `data`.
export function cloudOrdersOf(answer) {
  if (Array.isArray(answer?.orders?.data)) return answer.orders.data;
  if (Array.isArray(answer?.orders)) return answer.orders;
  if (Array.isArray(answer?.data)) return answer.data;
  return [];
}

// How many orders the cloud holds for the filters, when it says so.
export function cloudTotalOf(answer) {
  const total = Number(answer?.orders?.total ?? answer?.total);
  return Number.isFinite(total) ? total : null;
}

// The invoice numbers under which the cloud knows an order: the number it stored and, for an
// uploaded sale whose number it had to change, the number the terminal sent.
function cloudKeys(order) {
  return [order?.inv_id, order?.client_inv_id, order?.offline_id]
    .filter((key) => key !== undefined && key !== null && key !== '')
    .map(String);
}

// Offline sales first, in their own order, except those the cloud already has; then the cloud's
// orders as received. The filters reach only the cloud: every offline sale is listed.
export function mergeInvoices(offlineOrders, cloudOrders) {
  const known = new Set(cloudOrders.flatMap(cloudKeys));
  return [...offlineOrders.filter((order) => !known.has(String(order.inv_id))), ...cloudOrders];
}

// The figures of a row, with the receipt's fall-backs; amounts as numbers.
export function invoiceFigures(order) {
  const { netTotal, paid, due } = readOrder(order);
  return {
    itemCount: Array.isArray(order?.items) ? order.items.length : 1,
    netTotal,
    paid,
    due,
  };
}
