import { describe, expect, it } from 'vitest';
import { currencyWithCode } from './currencyCode.js';

describe('currency symbol with its code', () => {
  it.each([
    ['₹', '₹ (INR)'],
    ['Rs.', 'Rs. (INR)'],
    ['৳', '৳ (BDT)'],
    ['Tk', 'Tk (BDT)'],
    ['€', '€ (EUR)'],
    ['£', '£ (GBP)'],
    ['$', '$ (USD)'],
    ['AED', 'AED'],
    ['SAR', 'SAR'],
    [undefined, '₹ (INR)'],
    ['', '₹ (INR)'],
    ['CHF', 'CHF'],
    ['Tk.', 'Tk.'],
    ['rs.', 'rs.'],
  ])('%j is shown as %j', (currency, shown) => {
    expect(currencyWithCode(currency)).toBe(shown);
  });
});
