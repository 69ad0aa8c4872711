import { describe, expect, it } from 'vitest';
import { currencyOf, firstPresent, money, readOrder, toAmount } from './orderFields.js';

describe('firstPresent', () => {
  it.each([
    [{ a: 0, b: '', c: 5 }, 5],
    [{ a: '0', c: 5 }, '0'],
    [{ a: null, b: undefined, c: false }, false],
    [{ b: 'x', a: 'y' }, 'y'],
    [{}, undefined],
    [null, undefined],
    ['text', undefined],
  ])('%j -> %j', (record, expected) => {
    expect(firstPresent(record, ['a', 'b', 'c'])).toBe(expected);
  });
});

describe('toAmount and money', () => {
  it.each([
    [12.5, '12.50'],
    ['7', '7.00'],
    [' 3.456 ', '3.46'],
    ['', '0.00'],
    ['abc', '0.00'],
    [null, '0.00'],
    [undefined, '0.00'],
    [true, '0.00'],
    [NaN, '0.00'],
    [-4, '-4.00'],
  ])('%j prints %s', (value, text) => {
    expect(money(value)).toBe(text);
    expect(Number.isFinite(toAmount(value))).toBe(true);
  });
});

describe('readOrder', () => {
  it('reads a counter sale as stored', () => {
    const order = {
      inv_id: 'INV-0007-123456',
      date: '2026-12-16',
      time: '10:05',
      customer_name: 'Asha',
      customer_phone: '98765',
      items: [{ name: 'Tea' }],
      bill_amount: 100,
      discount: 5,
      amount: 100.8,
      paid: 50,
      due: 50.8,
      due_amount: 50.8,
      payment_method: 'Due',
    };
    expect(readOrder(order)).toEqual({
      invoiceNo: 'INV-0007-123456',
      date: '2026-12-16',
      time: '10:05',
      customerName: 'Asha',
      customerPhone: '98765',
      lines: [{ name: 'Tea' }],
      subTotal: 100,
      discount: 5,
      netTotal: 100.8,
      paid: 50,
      due: 50.8,
      method: 'Due',
    });
  });

  // A cloud order with its own names, and zeros that must not hide the next candidate.
  it.each([
    [{ total_amount: 80 }, { subTotal: 80, netTotal: 80 }],
    [
      { bill_amount: 0, total_amount: '90', amount: 95 },
      { subTotal: 90, netTotal: 95 },
    ],
    [{ net_total: 70 }, { subTotal: 0, netTotal: 70 }],
    [{ amount: 0, total: 60 }, { netTotal: 60 }],
    [{ paid: 0, paid_amount: 0, cash_tendered: 200 }, { paid: 200 }],
    [{ due: 0, due_amount: 30 }, { due: 30 }],
    [{ due: '' }, { due: 0 }],
  ])('%j', (order, expected) => {
    expect(readOrder(order)).toMatchObject(expected);
  });

  it.each([[undefined], [null], ['many'], [{ length: 2 }]])('items %j give no lines', (items) => {
    expect(readOrder({ items }).lines).toEqual([]);
  });

  it('skips entries of items that are not lines and survives a missing order', () => {
    expect(readOrder({ items: [null, 3, { name: 'Soap' }] }).lines).toEqual([{ name: 'Soap' }]);
    expect(readOrder(undefined)).toMatchObject({ invoiceNo: '', lines: [], netTotal: 0 });
  });
});

describe('currencyOf', () => {
  it.each([
    [{ currency: '₹' }, '₹'],
    [{ currency: '' }, 'Rs.'],
    [{}, 'Rs.'],
    [null, 'Rs.'],
  ])('%j -> %s', (store, currency) => {
    expect(currencyOf(store, 'Rs.')).toBe(currency);
  });
});
