// Money on the register, dues and cash pages: always read as a number first, so a cloud value
// that arrives as text ("250.00") shows as 250.00 and one that is not a number shows 0.00.
import { currencyOf, money, toAmount } from '../receipts/orderFields.js';

export { money, toAmount };

export const DEFAULT_CURRENCY = 'Rs.';

// The store's currency symbol, else "Rs.".
export function currencySymbol(store) {
  return currencyOf(store, DEFAULT_CURRENCY);
}

// "<cur> <amount with 2 decimals>".
export function formatMoney(cur, value) {
  return `${cur} ${money(value)}`;
}

export const AMOUNT_ABOVE_ZERO_TEXT = 'The amount must be a number above 0.';

// A typed amount as a number, or null when it is not a number above 0: no entry of these
// books takes 0 or less (a 0 or negative due payment would raise the due).
export function positiveAmount(typed) {
  const text = String(typed ?? '').trim();
  const amount = text === '' ? NaN : Number(text);
  return Number.isFinite(amount) && amount > 0 ? amount : null;
}
