import { describe, expect, it } from 'vitest';
import { billReducer, initialBill } from './billReducer.js';

const soap = { id: 1, name: 'Soap', price: '25.50', unit: '', tax_percent: '18', hsn_code: '3401' };
const rice = { id: '2', name: 'Rice', price: 'n/a', unit: 'Kg' };

const run = (actions, start = initialBill) => actions.reduce(billReducer, start);

describe('cart lines', () => {
  it('creates a line with its fields in order and defaults', () => {
    const { cart } = run([
      { type: 'add', product: soap },
      { type: 'add', product: rice },
    ]);
    expect(Object.keys(cart[0])).toEqual([
      'product_id',
      'name',
      'price',
      'quantity',
      'unit',
      'tax_percent',
      'hsn_code',
      'discount',
      'total',
    ]);
    expect(cart).toEqual([
      {
        product_id: 1,
        name: 'Soap',
        price: 25.5,
        quantity: 1,
        unit: 'Pcs',
        tax_percent: 18,
        hsn_code: '3401',
        discount: 0,
        total: 25.5,
      },
      {
        product_id: '2',
        name: 'Rice',
        price: 0,
        quantity: 1,
        unit: 'Kg',
        tax_percent: 0,
        hsn_code: '',
        discount: 0,
        total: 0,
      },
    ]);
  });

  it('adding the same product three times gives one line of quantity 3', () => {
    const { cart } = run([1, 2, 3].map(() => ({ type: 'add', product: soap })));
    expect(cart).toHaveLength(1);
    expect(cart[0]).toMatchObject({ quantity: 3, total: 76.5 });
  });

  it('keeps the order in which products were first added', () => {
    const { cart } = run([
      { type: 'add', product: soap },
      { type: 'add', product: rice },
      { type: 'add', product: soap },
    ]);
    expect(cart.map((l) => l.product_id)).toEqual([1, '2']);
  });

  it('minus on quantity 1 removes the line; plus rounds the total to cents', () => {
    const odd = { id: 9, name: 'Odd', price: 0.335 };
    const added = run([{ type: 'add', product: odd }]);
    expect(run([{ type: 'changeQuantity', productId: 9, delta: 1 }], added).cart[0].total).toBe(
      0.67,
    );
    expect(run([{ type: 'changeQuantity', productId: 9, delta: -1 }], added).cart).toEqual([]);
  });

  it('removeLine drops only that line', () => {
    const { cart } = run([
      { type: 'add', product: soap },
      { type: 'add', product: rice },
      { type: 'remove', productId: 1 },
    ]);
    expect(cart.map((l) => l.product_id)).toEqual(['2']);
  });
});

describe('park and recall', () => {
  const withCustomer = run([
    { type: 'add', product: soap },
    { type: 'discount', value: '5' },
    { type: 'discountType', value: 'percent' },
    {
      type: 'customer',
      fields: {
        customer: { id: 4, name: 'Asha', phone: '98765' },
        customerPhone: '',
        customerName: '',
      },
    },
  ]);

  it('parking an empty cart does nothing', () => {
    expect(run([{ type: 'park', nowMs: 1 }])).toBe(initialBill);
  });

  it('parks the whole bill and clears it, then recalls it with the customer inputs', () => {
    const parked = run([{ type: 'park', nowMs: 1000 }], withCustomer);
    expect(parked.cart).toEqual([]);
    expect(parked.customer).toBeNull();
    expect(parked.billDiscount).toBe('0');
    expect(parked.parkedBills).toHaveLength(1);

    const recalled = run([{ type: 'recall', id: 1000 }], parked);
    expect(recalled).toMatchObject({
      cart: withCustomer.cart,
      customer: { id: 4 },
      customerPhone: '98765',
      customerName: 'Asha',
      billDiscount: '5',
      discountType: 'percent',
      parkedBills: [],
    });
  });

  it('gives distinct ids to two bills parked in the same millisecond', () => {
    const bills = run([
      { type: 'add', product: soap },
      { type: 'park', nowMs: 5 },
      { type: 'add', product: rice },
      { type: 'park', nowMs: 5 },
    ]).parkedBills;
    expect(bills.map((b) => b.id)).toEqual([5, 6]);
  });

  it('never recalls into a cart that has lines', () => {
    const parked = run(
      [
        { type: 'park', nowMs: 7 },
        { type: 'add', product: rice },
      ],
      withCustomer,
    );
    expect(run([{ type: 'recall', id: 7 }], parked)).toBe(parked);
  });
});
