import { describe, expect, it } from 'vitest';
import { cents, computeTotals } from './totals.js';
import { makeCartLine } from './cart.js';

const line = (price, quantity, taxPercent = 0) => ({
  ...makeCartLine({ id: price, name: 'x', price, tax_percent: taxPercent }),
  quantity,
  total: price * quantity,
});

describe('cents', () => {
  it.each([
    [0.125, 0.13],
    [2.675, 2.68],
    [-0.125, -0.12],
    [-2.5, -2.5],
    [106.2, 106.2],
    [0, 0],
  ])('cents(%s) = %s', (x, expected) => {
    expect(cents(x)).toBe(expected);
  });

  it('takes an exact half towards positive infinity', () => {
    expect(cents(0.005)).toBe(0.01);
    expect(cents(-0.005)).toBe(-0);
  });
});

describe('computeTotals', () => {
  it.each([
    {
      name: '100.00 at 18 % tax with 10 % off',
      cart: [line(100, 1, 18)],
      discount: '10',
      type: 'percent',
      expected: { subtotal: 100, tax: 18, discountAmount: 11.8, netPayable: 106.2, itemCount: 1 },
    },
    {
      name: 'flat discount larger than the gross total',
      cart: [line(40, 2, 5)],
      discount: '500',
      type: 'flat',
      expected: { subtotal: 80, tax: 4, discountAmount: 84, netPayable: 0, itemCount: 2 },
    },
    {
      name: 'percent discount of 150 counts as 100',
      cart: [line(10, 3)],
      discount: '150',
      type: 'percent',
      expected: { subtotal: 30, discountAmount: 30, netPayable: 0 },
    },
    {
      name: 'negative discount counts as 0',
      cart: [line(10, 1)],
      discount: '-20',
      type: 'flat',
      expected: { discountAmount: 0, netPayable: 10 },
    },
    {
      name: 'text that is not a number counts as 0',
      cart: [line(10, 1)],
      discount: 'abc',
      type: 'flat',
      expected: { discountAmount: 0, netPayable: 10 },
    },
    {
      name: 'percent discount rounded to cents before it is taken',
      cart: [line(33.33, 1)],
      discount: '15',
      type: 'percent',
      expected: { discountAmount: 5, netPayable: 28.33 },
    },
    {
      name: 'net payable rounds an exact half up',
      cart: [line(0.125, 1)],
      discount: '0',
      type: 'flat',
      expected: { subtotal: 0.125, netPayable: 0.13 },
    },
    {
      name: 'empty cart',
      cart: [],
      discount: '10',
      type: 'flat',
      expected: { subtotal: 0, tax: 0, discountAmount: 0, netPayable: 0, itemCount: 0 },
    },
  ])('$name', ({ cart, discount, type, expected }) => {
    expect(computeTotals(cart, discount, type)).toMatchObject(expected);
  });
});
