// Readings of the store detail answer: its lists, figures and the tags of its tables.
import { isFigure } from '../shared/money.js';

const LISTS = ['users', 'products', 'orders', 'customers', 'returns'];

// The answer with every list present (a missing list is empty) and the store and metrics as
// objects.
export function detailOf(body) {
  const detail = {
    store: body?.store && typeof body.store === 'object' ? body.store : {},
    metrics: body?.metrics && typeof body.metrics === 'object' ? body.metrics : {},
  };
  for (const list of LISTS) detail[list] = Array.isArray(body?.[list]) ? body[list] : [];
  return detail;
}

const countOr = (value, fallback) => (isFigure(value) ? Number(value) : fallback);

export function detailFigures({ metrics, users, customers, returns }) {
  return {
    totalSales: metrics.total_sales,
    orders: countOr(metrics.total_orders, 0),
    products: countOr(metrics.total_products, 0),
    staff: users.length,
    customers: countOr(metrics.total_customers, customers.length),
    returns: countOr(metrics.total_returns, returns.length),
  };
}

// Rows whose named fields contain the text, ignoring case. `fields` are keys or functions of
// the row.
export function rowsMatching(rows, text, fields) {
  const needle = text.trim().toLowerCase();
  if (!needle) return rows;
  return rows.filter((row) =>
    fields.some((field) => {
      const value = typeof field === 'function' ? field(row) : row[field];
      return value !== null && value !== undefined && String(value).toLowerCase().includes(needle);
    }),
  );
}

// The catalogue's stock tag: out of stock at 0 or less, low from 1 to 5, else in stock.
export function stockTag(stock) {
  const quantity = Number(stock) || 0;
  if (quantity <= 0) return { tone: 'red', text: 'Out of Stock (0)' };
  if (quantity <= 5) return { tone: 'amber', text: `Low (${quantity})` };
  return { tone: 'green', text: `${quantity} in stock` };
}

export function invoiceStatusTone(status) {
  if (status === 'Paid' || status === 'Completed') return 'green';
  if (status === 'Returned' || status === 'Refunded') return 'red';
  return 'amber';
}
