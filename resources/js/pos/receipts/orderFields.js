// Reads a sale for printing. Orders come from the counter, the cloud or the offline store with
// slightly different field names, so each value is the first of its candidate fields that is
// present and is neither empty text nor the number 0.

export function firstPresent(record, fields) {
  if (record === null || typeof record !== 'object') return undefined;
  for (const field of fields) {
    const value = record[field];
    if (value !== undefined && value !== null && value !== '' && value !== 0) return value;
  }
  return undefined;
}

// Amounts as numbers; anything that is not one counts as 0 so a receipt never prints "NaN".
export function toAmount(value) {
  const n = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return typeof n === 'number' && Number.isFinite(n) ? n : 0;
}

export function money(value) {
  return toAmount(value).toFixed(2);
}

export function readOrder(order) {
  return {
    invoiceNo: firstPresent(order, ['inv_id']) ?? '',
    date: firstPresent(order, ['date']) ?? '',
    time: firstPresent(order, ['time']) ?? '',
    customerName: firstPresent(order, ['customer_name']),
    customerPhone: firstPresent(order, ['customer_phone']),
    lines: Array.isArray(order?.items) ? order.items.filter(isLine) : [],
    subTotal: toAmount(firstPresent(order, ['bill_amount', 'total_amount', 'amount'])),
    discount: toAmount(firstPresent(order, ['discount'])),
    netTotal: toAmount(firstPresent(order, ['amount', 'total_amount', 'net_total', 'total'])),
    paid: toAmount(firstPresent(order, ['paid', 'paid_amount', 'cash_tendered'])),
    due: toAmount(firstPresent(order, ['due', 'due_amount'])),
    method: firstPresent(order, ['payment_method']),
  };
}

function isLine(line) {
  return line !== null && typeof line === 'object';
}

// The store's currency text, or the layout's own fall-back.
export function currencyOf(store, fallback) {
  return firstPresent(store, ['currency']) ?? fallback;
}
