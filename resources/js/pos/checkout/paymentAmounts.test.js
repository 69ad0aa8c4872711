import { describe, expect, it } from 'vitest';
import { hasCustomerForDue, paymentAmounts, quickCashValues } from './paymentAmounts.js';

describe('amounts of a confirmed payment against 106.20', () => {
  it.each([
    ['Cash', '200', { paid: 106.2, due: 0 }],
    ['Cash', '100', { paid: 100, due: 6.2 }],
    ['Cash', '106.2', { paid: 106.2, due: 0 }],
    ['Cash', '', { paid: 106.2, due: 0 }],
    ['Cash', '0', { paid: 106.2, due: 0 }],
    ['Cash', 'abc', { paid: 106.2, due: 0 }],
    ['Cash', '-50', { paid: 106.2, due: 0 }],
    ['UPI', '50', { paid: 106.2, due: 0 }],
    ['UPI', '-5', { paid: 106.2, due: 0 }],
    ['Card', '500', { paid: 106.2, due: 0 }],
    ['Due', '200', { paid: 0, due: 106.2 }],
    ['Due', '', { paid: 0, due: 106.2 }],
  ])('%s with %j entered', (method, cash, expected) => {
    const { paid, due } = paymentAmounts(method, cash, 106.2);
    expect(paid).toBeCloseTo(expected.paid, 10);
    expect(due).toBeCloseTo(expected.due, 10);
    expect(paid).toBeGreaterThanOrEqual(0);
    expect(due).toBeLessThanOrEqual(106.2);
  });
});

describe('due sale needs a customer', () => {
  it.each([
    ['', '', null, false],
    ['  ', ' ', { phone: '' }, false],
    ['98765', '', null, true],
    ['', 'Asha', null, true],
    ['', '', { phone: '98765' }, true],
  ])('phone %j, name %j, customer %j', (phone, name, customer, expected) => {
    expect(hasCustomerForDue(phone, name, customer)).toBe(expected);
  });
});

describe('quick cash buttons', () => {
  it.each([
    [106.2, [50, 100, 500, 1000, 2000]],
    [40, [50, 100, 500, 1000, 2000]],
    [750, [50, 100, 1000, 2000]],
    [2500, [50, 100]],
  ])('for %d', (net, expected) => {
    expect(quickCashValues(net)).toEqual(expected);
  });
});
