import { describe, expect, it } from 'vitest';
import { invoiceNumber, receiptLines, receiptTotals } from './receiptLines.js';

describe('receipt lines', () => {
  it.each([
    [
      'a list as it is',
      [{ name: 'Rice', quantity: 2, price: 50, total: 100 }],
      [{ name: 'Rice', quantity: 2, price: 50, total: 100 }],
    ],
    [
      'JSON text',
      '[{"product_name":"Milk","qty":"3","unit_price":"20.5"}]',
      [{ name: 'Milk', quantity: 3, price: 20.5, total: 61.5 }],
    ],
    ['unparsable text', '[{"name": "Rice"', []],
    ['JSON text of an object', '{"name":"Rice"}', []],
    ['a number', 42, []],
    ['nothing', undefined, []],
    [
      'a line without total or quantity',
      [{ name: 'Sugar', price: 40 }],
      [{ name: 'Sugar', quantity: 1, price: 40, total: 40 }],
    ],
    [
      'a line without a name or price',
      [{}, { name: '', quantity: 2 }],
      [
        { name: 'Item #1', quantity: 1, price: 0, total: 0 },
        { name: 'Item #2', quantity: 2, price: 0, total: 0 },
      ],
    ],
    [
      'a line whose total is given',
      [{ quantity: 2, price: 5, total: 9 }],
      [{ name: 'Item #1', quantity: 2, price: 5, total: 9 }],
    ],
  ])('%s', (_name, items, lines) => expect(receiptLines(items)).toEqual(lines));
});

describe('receipt totals', () => {
  it.each([
    [{ amount: 100, discount: 0, tax: 0 }, [['Subtotal:', 100, undefined]]],
    [
      { amount: 110, subtotal: 105, discount: '5', tax: 10 },
      [
        ['Subtotal:', 105, undefined],
        ['Discount:', '5', '-'],
        ['Tax / VAT:', 10, '+'],
      ],
    ],
  ])('%j', (order, rows) => {
    expect(receiptTotals(order).map((r) => [r.label, r.amount, r.sign])).toEqual(rows);
  });

  it.each([
    [{ order_number: 'A-1', inv_id: 'B', id: 'x' }, 'A-1'],
    [{ order_number: '', inv_id: 'INV-7', id: 'x' }, 'INV-7'],
    [{ id: 'abcdef123456' }, 'abcdef12'],
  ])('invoice number of %j is %s', (order, number) => expect(invoiceNumber(order)).toBe(number));
});
