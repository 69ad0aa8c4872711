import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  keyForms,
  newLocalId,
  normalizeCustomer,
  normalizeId,
  normalizeProduct,
} from './normalize.js';

const NOW = 1_760_000_000_000;
// An id made on the device: the current millisecond, or later when one was already taken.
const LOCAL_ID = expect.toSatisfy((id) => Number.isInteger(id) && id >= NOW);

afterEach(() => vi.restoreAllMocks());

describe('normalizeId', () => {
  it.each([
    [undefined, LOCAL_ID],
    [null, LOCAL_ID],
    [0, LOCAL_ID],
    ['', LOCAL_ID],
    [17, 17],
    ['17', 17],
    ['2.5', 2.5],
    ['0', '0'],
    ['local_1699', 'local_1699'],
    ['abc', 'abc'],
  ])('%j becomes %j', (id, expected) => {
    vi.spyOn(Date, 'now').mockReturnValue(NOW);
    expect(normalizeId(id)).toEqual(expected);
  });

  it('gives records made in one millisecond different ids', () => {
    vi.spyOn(Date, 'now').mockReturnValue(NOW);
    const ids = [newLocalId(), normalizeId(null), newLocalId()];
    expect(new Set(ids).size).toBe(3);
  });
});

describe('normalizeProduct', () => {
  it.each([
    [
      { id: '5', price: '12.50', cost_price: '9', stock: '4' },
      { id: 5, price: 12.5, cost_price: 9, stock: 4, status: 'Active' },
    ],
    [
      { id: 6, price: 'n/a', purchase_price: '7.25', status: 'Inactive' },
      { id: 6, price: 0, cost_price: 7.25, stock: 0, status: 'Inactive' },
    ],
    [
      { id: 7, cost_price: '', purchase_price: 3 },
      { id: 7, price: 0, cost_price: 3, stock: 0, status: 'Active' },
    ],
    [
      { id: 8, cost_price: 0, purchase_price: 3 },
      { id: 8, price: 0, cost_price: 0, stock: 0, status: 'Active' },
    ],
  ])('%j', (input, expected) => {
    expect(normalizeProduct(input)).toMatchObject(expected);
  });

  it('keeps fields it does not know', () => {
    expect(normalizeProduct({ id: 1, unit: 'Kg', hsn_code: '1001' })).toMatchObject({
      unit: 'Kg',
      hsn_code: '1001',
    });
  });
});

describe('normalizeCustomer', () => {
  it.each([
    ['120.5', 120.5],
    ['lots', 0],
    [undefined, 0],
  ])('total_due %j becomes %j', (totalDue, expected) => {
    expect(normalizeCustomer({ id: 1, total_due: totalDue }).total_due).toBe(expected);
  });
});

describe('keyForms', () => {
  it.each([
    ['12', [12, '12']],
    [12, [12, '12']],
    ['local_12', ['local_12']],
  ])('%j is looked up as %j', (id, forms) => {
    expect(keyForms(id)).toEqual(forms);
  });
});
