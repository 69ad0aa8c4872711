import { beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient from '../../core/api/apiClient.js';
import {
  cacheCustomers,
  cacheProducts,
  getAllOfflineOrders,
  getCachedCustomers,
  getCachedProducts,
  saveOfflineOrder,
} from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { submitSale } from './submitSale.js';
import { computeTotals } from '../counter/totals.js';
import { makeCartLine } from '../counter/cart.js';

const rice = { id: 11, name: 'Rice', price: 100, tax_percent: 18, stock: 5 };
const dal = { id: 'D12', name: 'Dal', price: 50, stock: 1 };

function sale(overrides = {}) {
  const cart = [{ ...makeCartLine(rice) }, { ...makeCartLine(dal), quantity: 3, total: 150 }];
  return {
    cart,
    totals: computeTotals(cart, '0', 'flat'),
    method: 'Cash',
    paid: 268,
    due: 0,
    customer: null,
    customerName: '',
    customerPhone: '',
    storeId: 7,
    ...overrides,
  };
}

async function settle() {
  await new Promise((resolve) => setTimeout(resolve, 20));
}

beforeEach(async () => {
  useFreshDatabase();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  await cacheProducts([rice, dal], true);
  await cacheCustomers([{ id: 4, name: 'Asha', phone: '98765', total_due: 10 }], true);
  await settle();
});

describe('online sale', () => {
  it('sends the SaleOrder with its fields in order and completes with the answer', async () => {
    const post = vi.spyOn(apiClient, 'post').mockResolvedValue({
      data: {
        status: 'success',
        order: { inv_id: 'C-1', amount: 268 },
        whatsapp_url: 'https://wa.example/x',
      },
    });
    const result = await submitSale(sale());
    const [path, body] = post.mock.calls[0];
    expect(path).toBe('/v1/vendor/pos/checkout');
    expect(Object.keys(body)).toEqual([
      'items',
      'bill_amount',
      'discount',
      'amount',
      'paid',
      'due',
      'due_amount',
      'payment_method',
      'customer_id',
      'customer_name',
      'customer_phone',
      'offline_id',
      'inv_id',
      'id',
      'date',
      'time',
    ]);
    expect(body).toMatchObject({
      bill_amount: 250,
      discount: 0,
      amount: 268,
      paid: 268,
      due: 0,
      payment_method: 'Cash',
      customer_id: null,
      customer_name: 'Walk-in Customer',
      customer_phone: null,
    });
    expect(body.inv_id).toMatch(/^INV-0007-\d{6}$/);
    expect(body.id).toBe(body.inv_id);
    expect(result).toMatchObject({
      online: true,
      order: { inv_id: 'C-1', whatsapp_url: 'https://wa.example/x' },
    });
    expect(await getAllOfflineOrders()).toEqual([]);
  });

  it('completes with the SaleOrder itself when the answer has no order', async () => {
    vi.spyOn(apiClient, 'post').mockResolvedValue({ data: { status: 'success' } });
    const { order } = await submitSale(sale());
    expect(order.inv_id).toMatch(/^INV-0007-/);
    expect(order.created_at).toEqual(expect.any(String));
  });
});

describe('sale stored offline when the checkout call fails', () => {
  it.each([
    [
      'the relay answers 503',
      () => Promise.reject(Object.assign(new Error('503'), { response: { status: 503 } })),
    ],
    [
      'the cloud refuses the sale',
      () => Promise.resolve({ data: { status: 'error', message: 'no' } }),
    ],
  ])('%s', async (_name, answer) => {
    vi.spyOn(apiClient, 'post').mockImplementation(answer);
    localStorage.setItem('auth_store', JSON.stringify({ id: 7, balance: 100 }));
    const customer = { id: 4, name: 'Asha', phone: '98765', total_due: 10 };
    const result = await submitSale(sale({ paid: 200, due: 68, customer }));

    expect(result.online).toBe(false);
    const [stored] = await getAllOfflineOrders();
    expect(stored).toMatchObject({
      offline_id: result.order.inv_id,
      paid: 200,
      due: 68,
      customer_id: 4,
    });
    expect(stored.created_at).toEqual(expect.any(String));

    const stock = Object.fromEntries((await getCachedProducts()).map((p) => [p.id, p.stock]));
    expect(stock).toEqual({ 11: 4, D12: 0 });
    expect((await getCachedCustomers())[0].total_due).toBe(78);
    expect(JSON.parse(localStorage.getItem('auth_store')).balance).toBe(300);
  });

  it('takes the next invoice number when an offline order already holds this one', async () => {
    vi.spyOn(apiClient, 'post').mockRejectedValue(new Error('offline'));
    vi.spyOn(Date, 'now').mockReturnValue(1765860123456);
    await saveOfflineOrder({ offline_id: 'INV-0007-123456', amount: 1 });
    const first = await submitSale(sale());
    const second = await submitSale(sale());
    expect(first.order.inv_id).toBe('INV-0007-123457');
    expect(second.order.inv_id).toBe('INV-0007-123458');
    expect((await getAllOfflineOrders()).map((o) => o.amount).sort()).toEqual([1, 268, 268]);
  });

  it('rejects when the sale could be stored nowhere, so no receipt is shown', async () => {
    vi.spyOn(apiClient, 'post').mockRejectedValue(new Error('offline'));
    globalThis.indexedDB = undefined;
    const { dropCachedConnection } = await import('../../core/offline/offlineStore.js');
    dropCachedConnection();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    await expect(submitSale(sale())).rejects.toThrow();
  });
});

describe('customer auto-save', () => {
  it.each([
    [
      'walk-in with a phone gets a local_ record holding the due',
      {},
      '555',
      { name: 'Walk-in Customer', phone: '555', total_due: 30 },
    ],
    [
      'a customer made offline keeps its id',
      { customer: { id: 'local_9', name: 'M' } },
      '555',
      { id: 'local_9', phone: '555' },
    ],
  ])('%s', async (_name, extra, phone, expected) => {
    vi.spyOn(apiClient, 'post').mockResolvedValue({ data: { status: 'success' } });
    const { savedCustomer } = await submitSale(sale({ customerPhone: phone, due: 30, ...extra }));
    expect(savedCustomer).toMatchObject(expected);
    expect(String(savedCustomer.id)).toMatch(/^local_/);
    await settle();
    expect((await getCachedCustomers()).some((c) => c.phone === '555')).toBe(true);
  });

  it('does not save a cloud customer or a sale without a phone', async () => {
    vi.spyOn(apiClient, 'post').mockResolvedValue({ data: { status: 'success' } });
    expect(
      (await submitSale(sale({ customer: { id: 4, phone: '98765' } }))).savedCustomer,
    ).toBeNull();
    expect((await submitSale(sale({ customerName: 'Only Name' }))).savedCustomer).toBeNull();
  });
});
