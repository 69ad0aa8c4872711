// Bill totals derived from the cart and the bill discount; nothing here is stored.

// Rounds to whole cents; an exact half goes towards positive infinity (Math.round does that).
export function cents(x) {
  return Math.round(x * 100) / 100;
}

export function toNumber(value) {
  const n = parseFloat(value);
  return Number.isFinite(n) ? n : 0;
}

export function computeTotals(cart, billDiscount, discountType) {
  let subtotal = 0;
  let tax = 0;
  let itemCount = 0;
  for (const line of cart) {
    subtotal += line.total;
    tax += (line.total * line.tax_percent) / 100;
    itemCount += line.quantity;
  }
  const gross = subtotal + tax;
  const discountInput = Math.max(0, toNumber(billDiscount));
  const discountAmount =
    discountType === 'percent'
      ? Math.min(gross, cents((gross * Math.min(100, discountInput)) / 100))
      : Math.min(gross, discountInput);
  const netPayable = Math.max(0, cents(gross - discountAmount));
  return { subtotal, tax, gross, discountAmount, netPayable, itemCount };
}

export function money(currency, value) {
  return `${currency} ${Number(value || 0).toFixed(2)}`;
}
