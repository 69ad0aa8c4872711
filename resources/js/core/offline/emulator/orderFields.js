// Reading offline order fields with the fall-backs that orders from different sources need.
import { firstNonEmpty, toNumber } from '../normalize.js';

export function orderAmount(order) {
  return toNumber(firstNonEmpty(order.amount, order.total_amount, order.net_total, order.total));
}

const twoDecimals = (value) => toNumber(value).toFixed(2);

export function ledgerRow(order) {
  return {
    id: order.id || order.inv_id,
    date: order.date || (order.created_at ? String(order.created_at).slice(0, 10) : 'Today'),
    inv_id: order.inv_id || order.offline_id || order.id,
    amount: orderAmount(order).toFixed(2),
    paid: twoDecimals(firstNonEmpty(order.paid, order.paid_amount, order.cash_tendered)),
    due: twoDecimals(firstNonEmpty(order.due, order.due_amount)),
  };
}
