// The currency code of each symbol offered by the store settings page's currency presets.
const CODE_BY_SYMBOL = {
  '₹': 'INR',
  'Rs.': 'INR',
  '৳': 'BDT',
  Tk: 'BDT',
  AED: 'AED',
  SAR: 'SAR',
  '€': 'EUR',
  '£': 'GBP',
  $: 'USD',
};

export const DEFAULT_CURRENCY = '₹';

// The store's currency followed by its code in brackets: "৳ (BDT)". A symbol outside the presets
// gets no code, and a symbol that is its own code ("AED") is not repeated.
export function currencyWithCode(currency) {
  const symbol = currency || DEFAULT_CURRENCY;
  const code = CODE_BY_SYMBOL[symbol.trim()];
  return code && code !== symbol.trim() ? `${symbol} (${code})` : symbol;
}
