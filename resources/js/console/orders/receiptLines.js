// The lines and totals of the console's receipt view. An order's `items` is a list, or the same
// list as JSON text; anything else, or text that does not parse, gives no lines.
import { shortId } from '../shared/records.js';

const given = (value) => value !== undefined && value !== null && value !== '';
const first = (...values) => values.find(given);

export function itemsOf(items) {
  if (Array.isArray(items)) return items;
  if (typeof items !== 'string') return [];
  try {
    const parsed = JSON.parse(items);
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

export function receiptLines(items) {
  return itemsOf(items)
    .filter((item) => item && typeof item === 'object')
    .map((item, index) => {
      const quantity = Number(first(item.quantity, item.qty, 1)) || 0;
      const price = Number(first(item.price, item.unit_price, 0)) || 0;
      return {
        name: first(item.name, item.product_name) ?? `Item #${index + 1}`,
        quantity,
        price,
        total: given(item.total) ? Number(item.total) || 0 : quantity * price,
      };
    });
}

export const invoiceNumber = (order) =>
  first(order.order_number, order.inv_id) ?? shortId(order.id);

// The summary rows under the lines; discount and tax only when above 0.
export function receiptTotals(order) {
  const rows = [{ label: 'Subtotal:', amount: first(order.subtotal, order.amount) ?? 0 }];
  if (Number(order.discount) > 0)
    rows.push({ label: 'Discount:', amount: order.discount, sign: '-' });
  if (Number(order.tax) > 0) rows.push({ label: 'Tax / VAT:', amount: order.tax, sign: '+' });
  return rows;
}
