// Money as the console shows it: a currency symbol and the amount with two decimals and
// thousands separators. Platform-wide figures use the platform's default currency; a store's
// figures use the store's own currency, falling back to the platform's.

const twoDecimals = new Intl.NumberFormat('en-US', {
  minimumFractionDigits: 2,
  maximumFractionDigits: 2,
});

// A figure that may arrive as text, read as a number once; anything unreadable is 0.
export function toAmount(value) {
  const number = typeof value === 'string' ? Number(value.trim() || NaN) : Number(value);
  return Number.isFinite(number) ? number : 0;
}

export function isFigure(value) {
  if (value === null || value === undefined || value === '' || typeof value === 'boolean')
    return false;
  return Number.isFinite(Number(value));
}

export function amountText(value) {
  return twoDecimals.format(Math.abs(toAmount(value)));
}

// "₹1,234.50"; a negative amount puts its sign before the symbol: "-₹12.00".
export function moneyText(value, symbol) {
  const sign = toAmount(value) < 0 ? '-' : '';
  return `${sign}${symbol}${amountText(value)}`;
}

// The currency of a record's store, else the platform's.
export function storeCurrency(store, platformCurrency) {
  const symbol = typeof store?.currency === 'string' ? store.currency.trim() : '';
  return symbol || platformCurrency;
}
