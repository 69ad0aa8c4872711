import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { localDate } from '../localDate.js';
import { offlineApiRouter } from './offlineApiRouter.js';
import * as store from './offlineStore.js';
import { useFreshDatabase } from './testing/freshDatabase.js';

const NOW = 1_760_000_000_000;
const TODAY = localDate();
// Records made on the device get the current millisecond, moved on when one was already taken.
const LOCAL_ID = expect.any(Number);

const PRODUCTS = [
  {
    id: 1,
    name: 'Assam Tea 250g',
    barcode: '890200000011',
    sku: 'TEA-250',
    price: 120,
    stock: 3,
    category_id: 5,
    brand_id: 7,
  },
  {
    id: 2,
    name: 'Basmati Rice 1kg',
    barcode: '890200000028',
    sku: 'RICE-1',
    price: 95,
    stock: 40,
    category_id: 6,
    brand_id: 8,
  },
  {
    id: 3,
    name: 'Cabbage',
    barcode: '890200000035',
    sku: 'VEG-3',
    price: 30,
    stock: 10,
    category_id: 6,
  },
  {
    id: 4,
    name: 'Kebab Spice',
    barcode: '890200000042',
    sku: 'SP-1',
    price: 45,
    stock: 2,
    category_id: 5,
  },
  {
    id: 5,
    name: 'Soap',
    barcode: '890200000059',
    sku: 'AB-9',
    price: 25,
    stock: 0,
    category_id: 5,
  },
  { id: 6, name: 'Salt', barcode: 890200000066, sku: null, price: 20, stock: 50 },
];
const CUSTOMERS = [
  { id: 10, name: 'Asha Rao', phone: '9876500010', total_due: 100 },
  { id: 11, name: 'Vikram Shah', phone: '9876500011', total_due: 0 },
  { id: 'local_12', name: 'Meena', phone: '9000000012', total_due: '40.5' },
];
const STORE = {
  id: 3,
  name: 'Corner Mart',
  currency: '₹',
  balance: 200,
  upi_id: 'corner mart@upi',
  upi_name: 'Corner Mart',
};
const USER = { id: 7, name: 'Owner', rank: 'Admin', store_id: 3 };

const call = (method, url, data, params) =>
  offlineApiRouter({
    method,
    url,
    data: data === undefined ? undefined : JSON.stringify(data),
    params,
  });
const productIds = async () => (await store.getCachedProducts()).map((p) => p.id);
const cachedProduct = async (id) => (await store.getCachedProducts()).find((p) => p.id === id);
const cachedCustomer = async (id) => (await store.getCachedCustomers()).find((c) => c.id === id);
const storeRecord = () => JSON.parse(localStorage.getItem('auth_store'));

async function seed() {
  await store.cacheProducts(PRODUCTS);
  await store.cacheCustomers(CUSTOMERS);
  await store.cacheCategories([
    { id: 5, name: 'Grocery' },
    { id: 6, name: 'Vegetables' },
  ]);
  await store.cacheBrands([{ id: 7, name: 'Hill Estate' }]);
  localStorage.setItem('auth_store', JSON.stringify(STORE));
  localStorage.setItem('auth_user', JSON.stringify(USER));
}

beforeEach(async () => {
  useFreshDatabase();
  vi.spyOn(Date, 'now').mockReturnValue(NOW);
  await seed();
});
afterEach(() => vi.restoreAllMocks());

// [name, method, url, body, expected answer, queued mutation or null, side-effect check]
const WRITES = [
  [
    '5 store update',
    'put',
    '/v1/vendor/settings/whatsapp',
    { whatsapp_enabled: true, currency: '$' },
    { status: 'success', store: { ...STORE, whatsapp_enabled: true, currency: '$' } },
    {
      method: 'put',
      url: '/v1/vendor/settings/whatsapp',
      data: { whatsapp_enabled: true, currency: '$' },
      localId: 3,
    },
    async () => {
      expect(storeRecord()).toEqual({ ...STORE, whatsapp_enabled: true, currency: '$' });
      expect(await store.getCachedSetting('currency')).toBe('$');
      expect(await store.getCachedSetting('store_settings')).toMatchObject({
        whatsapp_enabled: true,
      });
    },
  ],
  [
    '7 stock update',
    'patch',
    '/v1/vendor/products/1/stock',
    { stock: '40' },
    { status: 'success', product: { id: 1, stock: 40 }, message: 'Product stock updated' },
    { method: 'patch', url: '/v1/vendor/products/1/stock', data: { stock: '40' }, localId: '1' },
    async () => expect((await cachedProduct(1)).stock).toBe(40),
  ],
  [
    '8 product delete',
    'delete',
    '/v1/vendor/products/2',
    undefined,
    { status: 'success', message: 'Product deleted successfully' },
    { method: 'delete', url: '/v1/vendor/products/2', data: {}, localId: '2' },
    async () => expect(await productIds()).toEqual([1, 3, 4, 5, 6]),
  ],
  [
    '9 product update',
    'put',
    '/v1/vendor/products/1',
    { name: 'Green Tea', price: '55' },
    {
      status: 'success',
      product: { id: 1, name: 'Green Tea', price: 55, cost_price: 0, stock: 0, status: 'Active' },
    },
    {
      method: 'put',
      url: '/v1/vendor/products/1',
      data: { name: 'Green Tea', price: '55' },
      localId: 1,
    },
    async () => expect((await cachedProduct(1)).name).toBe('Green Tea'),
  ],
  [
    '10 product create',
    'post',
    '/v1/vendor/products',
    { name: 'Lentils', price: '80', sku: 'DAL-1', stock: '12.7', tax_percent: '5' },
    {
      status: 'success',
      product: {
        id: LOCAL_ID,
        name: 'Lentils',
        barcode: '',
        sku: 'DAL-1',
        price: 80,
        cost_price: 0,
        tax_percent: 5,
        stock: 12,
        unit: 'Pcs',
        status: 'Active',
      },
    },
    {
      method: 'post',
      url: '/v1/vendor/products',
      // Queued as it came: a replay under the same reference is the same request.
      data: { name: 'Lentils', price: '80', sku: 'DAL-1', stock: '12.7', tax_percent: '5' },
      localId: LOCAL_ID,
    },
    async () => expect(await store.getCachedProducts()).toHaveLength(7),
  ],
  [
    '13 category update',
    'put',
    '/v1/vendor/categories/5',
    { name: 'Staples' },
    { status: 'success', category: { id: 5, name: 'Staples' } },
    { method: 'put', url: '/v1/vendor/categories/5', data: { name: 'Staples' }, localId: 5 },
    async () =>
      expect(await store.getCachedCategories()).toContainEqual({ id: 5, name: 'Staples' }),
  ],
  [
    '14 category create',
    'post',
    '/v1/vendor/categories',
    { name: 'Dairy' },
    { status: 'success', category: { id: LOCAL_ID, name: 'Dairy' } },
    { method: 'post', url: '/v1/vendor/categories', data: { name: 'Dairy' }, localId: LOCAL_ID },
    async () => expect(await store.getCachedCategories()).toHaveLength(3),
  ],
  [
    '16 brand delete',
    'delete',
    '/v1/vendor/brands/7',
    undefined,
    { status: 'success' },
    { method: 'delete', url: '/v1/vendor/brands/7', data: {}, localId: '7' },
    async () => expect(await store.getCachedBrands()).toEqual([]),
  ],
  [
    '17 brand update',
    'put',
    '/v1/vendor/brands/local_3',
    { name: 'Valley' },
    { status: 'success', brand: { id: 'local_3', name: 'Valley' } },
    {
      method: 'put',
      url: '/v1/vendor/brands/local_3',
      data: { name: 'Valley' },
      localId: 'local_3',
    },
    async () => expect(await store.getCachedBrands()).toHaveLength(2),
  ],
  [
    '18 brand create',
    'post',
    '/v1/vendor/brands',
    { id: 44, name: 'Sunrise' },
    { status: 'success', brand: { id: 44, name: 'Sunrise' } },
    { method: 'post', url: '/v1/vendor/brands', data: { id: 44, name: 'Sunrise' }, localId: 44 },
    async () => expect(await store.getCachedBrands()).toContainEqual({ id: 44, name: 'Sunrise' }),
  ],
  [
    '20 due collection',
    'post',
    '/v1/vendor/customers/10/collect-due',
    { amount: '150', note: 'paid at counter' },
    { status: 'success', message: 'Due collected successfully' },
    null,
    async (mode) => {
      expect((await cachedCustomer(10)).total_due).toBe(0);
      const payments = await store.getPendingOfflineDuePayments();
      if (mode === 'total') return expect(payments).toEqual([]);
      expect(payments).toEqual([
        expect.objectContaining({
          id: expect.stringMatching(/^DUE-/),
          client_ref: expect.stringMatching(/^DUE-/),
          customer_id: '10',
          amount: 150,
          payment_method: 'Cash',
          note: 'paid at counter',
        }),
      ]);
    },
  ],
  [
    '23 customer delete',
    'delete',
    '/v1/vendor/customers/11',
    undefined,
    { status: 'success' },
    { method: 'delete', url: '/v1/vendor/customers/11', data: {}, localId: '11' },
    async () => expect(await cachedCustomer(11)).toBeUndefined(),
  ],
  [
    '24 customer update',
    'put',
    '/v1/vendor/customers/10',
    { name: 'Asha R.', total_due: '80' },
    { status: 'success', customer: { id: 10, name: 'Asha R.', total_due: 80 } },
    {
      method: 'put',
      url: '/v1/vendor/customers/10',
      data: { name: 'Asha R.', total_due: '80' },
      localId: 10,
    },
    async () => expect((await cachedCustomer(10)).total_due).toBe(80),
  ],
  [
    '25 customer create',
    'post',
    '/v1/vendor/customers',
    { name: 'Ravi', phone: '9000000099', total_due: 'none' },
    {
      status: 'success',
      customer: { id: LOCAL_ID, name: 'Ravi', phone: '9000000099', total_due: 0 },
    },
    {
      method: 'post',
      url: '/v1/vendor/customers',
      data: { name: 'Ravi', phone: '9000000099', total_due: 'none' },
      localId: LOCAL_ID,
    },
    async () => expect(await store.getCachedCustomers()).toHaveLength(4),
  ],
  [
    '30 cash out below zero',
    'post',
    '/v1/vendor/transactions',
    { type: 'out', amount: '500', reason: 'Supplier' },
    {
      status: 'success',
      current_balance: 0,
      transaction: { id: `TX-${NOW}`, type: 'out', amount: 500, reason: 'Supplier', date: TODAY },
    },
    {
      method: 'post',
      url: '/v1/vendor/transactions',
      data: { type: 'out', amount: 500, reason: 'Supplier' },
      localId: `TX-${NOW}`,
    },
    async () => {
      expect(storeRecord().balance).toBe(0);
      expect(JSON.parse(localStorage.getItem('vesk_offline_transactions'))[0].amount).toBe(500);
    },
  ],
];

describe.each([
  ['semi', 'semi-offline'],
  ['total', 'total-offline'],
])('writes in %s mode', (mode) => {
  beforeEach(() => {
    if (mode === 'total') localStorage.setItem('vesk_operating_mode', 'total_offline');
  });

  it.each(WRITES)('rule %s', async (_name, method, url, body, answer, queued, check) => {
    expect(await call(method, url, body)).toMatchObject(answer);
    await check(mode);
    const mutations = await store.getPendingOfflineMutations();
    if (mode === 'total' || !queued) return expect(mutations).toEqual([]);
    expect(mutations).toEqual([expect.objectContaining(queued)]);
  });
});

describe('reads', () => {
  it.each([
    ['1 auth/me', 'get', '/v1/auth/me', { status: 'success', user: USER, store: STORE }],
    ['2 logout', 'post', '/v1/auth/logout', { status: 'success' }],
    [
      '3 UPI',
      'get',
      '/v1/vendor/settings/upi-payload?amount=106.20&invoice_no=INV-S3-000001',
      {
        status: 'success',
        upi_id: 'corner mart@upi',
        upi_name: 'Corner Mart',
        upi_uri:
          'upi://pay?pa=corner%20mart%40upi&pn=Corner%20Mart&am=106.20&cu=INR&tn=Invoice-INV-S3-000001',
      },
    ],
    ['4 store', 'get', '/v1/vendor/store', { status: 'success', store: STORE }],
    ['6 staffs', 'get', '/v1/vendor/staffs', { status: 'success', staffs: [] }],
    [
      '15 categories',
      'get',
      '/v1/vendor/categories',
      {
        status: 'success',
        categories: [
          { id: 5, name: 'Grocery' },
          { id: 6, name: 'Vegetables' },
        ],
      },
    ],
    [
      '19 brands',
      'get',
      '/v1/vendor/brands',
      { status: 'success', brands: [{ id: 7, name: 'Hill Estate' }] },
    ],
    [
      '22 reminder',
      'post',
      '/v1/vendor/customers/10/whatsapp-reminder',
      { status: 'success', whatsapp_url: '' },
    ],
    ['32 catch-all', 'get', '/v1/superadmin/stores?page=2', { status: 'success', data: [] }],
  ])('rule %s', async (_name, method, url, expected) => {
    expect(await call(method, url)).toEqual(expected);
  });

  it('answers the UPI payload of a store without a UPI id with an empty link and defaults', async () => {
    localStorage.setItem('auth_store', JSON.stringify({ name: 'Kiosk' }));
    expect(await call('get', '/v1/vendor/store/upi-payload')).toEqual({
      status: 'success',
      upi_id: '',
      upi_name: 'Kiosk',
      upi_uri: '',
    });
  });

  it.each([
    ['search plus low stock', '/v1/vendor/products?search=%20AB%20&low_stock=1', undefined, [4, 5]],
    [
      'search by barcode, numeric barcodes included',
      '/v1/vendor/products?search=8902000000',
      undefined,
      [1, 2, 3, 4, 5, 6],
    ],
    ['category and brand', '/v1/vendor/products', { category_id: '5', brand_id: 7 }, [1]],
    [
      'query string wins over parameters',
      '/v1/vendor/products?category_id=6',
      { category_id: 5 },
      [2, 3],
    ],
    ['no filter', '/v1/vendor/products', undefined, [1, 2, 3, 4, 5, 6]],
  ])('11 product list: %s', async (_name, url, params, ids) => {
    const answer = await call('get', url, undefined, params);
    expect(answer.status).toBe('success');
    expect(answer.products.map((p) => p.id)).toEqual(ids);
  });

  it.each([
    [
      'all',
      '/v1/vendor/customers',
      [10, 11, 'local_12'],
      {
        total_outstanding_due: 140.5,
        total_due: '140.50',
        customers_with_due: 2,
        total_customers: 3,
        active_customers: 3,
      },
    ],
    [
      'with due',
      '/v1/vendor/customers?has_due=1',
      [10, 'local_12'],
      { total_outstanding_due: 140.5, customers_with_due: 2, total_customers: 2 },
    ],
    [
      'by phone',
      '/v1/vendor/customers?search=0011',
      [11],
      { total_due: '0.00', customers_with_due: 0 },
    ],
    ['by name', '/v1/vendor/customers?search=MEENA', ['local_12'], { total_due: '40.50' }],
  ])('26 customer list: %s', async (_name, url, ids, summary) => {
    const answer = await call('get', url);
    expect(answer.customers.map((c) => c.id)).toEqual(ids);
    expect(answer.summary).toMatchObject(summary);
  });

  it("21 ledger lists the customer's offline orders newest first with two-decimal texts", async () => {
    await store.saveOfflineOrder({
      offline_id: 'INV-1',
      customer_id: 10,
      amount: 50,
      paid: 20,
      due: 30,
      date: '2026-03-01',
      created_at: '2026-03-01T09:00:00Z',
    });
    await store.saveOfflineOrder({
      offline_id: 'INV-2',
      customer_id: '10',
      total_amount: '75.5',
      paid_amount: 75.5,
      due_amount: 0,
      created_at: '2026-03-02T09:00:00Z',
    });
    await store.saveOfflineOrder({ offline_id: 'INV-3', customer_id: 11, amount: 10 });
    const answer = await call('get', '/v1/vendor/customers/10/ledger');
    const rows = [
      {
        id: 'INV-2',
        date: '2026-03-02',
        inv_id: 'INV-2',
        amount: '75.50',
        paid: '75.50',
        due: '0.00',
      },
      {
        id: 'INV-1',
        date: '2026-03-01',
        inv_id: 'INV-1',
        amount: '50.00',
        paid: '20.00',
        due: '30.00',
      },
    ];
    expect(answer).toEqual({ status: 'success', ledger: rows, orders: rows, payments: [] });
  });

  it('28 order list answers every offline order, ignoring filters', async () => {
    await store.saveOfflineOrder({ offline_id: 'INV-1', created_at: '2026-03-01T09:00:00Z' });
    await store.saveOfflineOrder({ offline_id: 'INV-2', created_at: '2026-03-02T09:00:00Z' });
    for (const url of ['/v1/vendor/orders?status=paid', '/v1/vendor/sales/invoices?page=3']) {
      const answer = await call('get', url);
      expect(answer.orders.data.map((o) => o.offline_id)).toEqual(['INV-2', 'INV-1']);
      expect(answer).toMatchObject({ status: 'success', total: 2, orders: { total: 2 } });
      expect(answer.data).toBe(answer.orders.data);
    }
  });

  it("29 dashboard sums today's and all orders, dues, low stock and cash", async () => {
    await store.saveOfflineOrder({ offline_id: 'A', amount: 100, date: TODAY });
    await store.saveOfflineOrder({
      offline_id: 'B',
      net_total: '50.5',
      created_at: '2020-01-01T00:00:00Z',
      date: '2020-01-01',
    });
    const answer = await call('get', '/v1/vendor/dashboard');
    const metrics = {
      today_sales: 100,
      total_sales: 150.5,
      total_orders: 2,
      today_orders: 1,
      total_products: 6,
      total_customers: 3,
      total_dues: 140.5,
      low_stock_count: 3,
      current_balance: 200,
    };
    expect(answer).toMatchObject({ status: 'success', stats: metrics, metrics });
    expect(answer.recent_orders.map((o) => o.offline_id)).toEqual(['A', 'B']);
    expect(answer.top_products.map((p) => p.id)).toEqual([1, 2, 3, 4, 5]);
  });

  it('31 transactions answer lists the drawer entries with their sums', async () => {
    await call('post', '/v1/vendor/transactions', { type: 'in', amount: 300 });
    await call('post', '/v1/vendor/transactions', { type: 'out', amount: 120.5 });
    const answer = await call('get', '/v1/vendor/transactions?type=in');
    expect(answer.transactions.total).toBe(2);
    expect(answer.transactions.data.map((t) => t.type)).toEqual(['out', 'in']);
    expect(answer.summary).toEqual({
      current_balance: 379.5,
      total_cash_in: 300,
      total_cash_out: 120.5,
    });
  });
});

describe('27 offline sale', () => {
  const sale = (extra) => ({
    offline_id: 'INV-S3-000042',
    items: [
      { product_id: 1, quantity: 2 },
      { product_id: 2, quantity: 0 },
      { id: 3, quantity: 99 },
    ],
    amount: 300,
    paid: 300,
    payment_method: 'Cash',
    ...extra,
  });

  it('stores the order, lowers stock never below 0 and counts a zero quantity as 1', async () => {
    const answer = await call('post', '/v1/vendor/pos/checkout', sale({ date: '2026-03-04' }));
    expect(answer).toMatchObject({
      status: 'success',
      message: 'Order processed offline successfully.',
      order: {
        id: 'INV-S3-000042',
        offline_id: 'INV-S3-000042',
        inv_id: 'INV-S3-000042',
        date: '2026-03-04',
      },
    });
    expect(answer.order.time).toMatch(/\d{2}.\d{2}/);
    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual(['INV-S3-000042']);
    expect([
      (await cachedProduct(1)).stock,
      (await cachedProduct(2)).stock,
      (await cachedProduct(3)).stock,
    ]).toEqual([1, 39, 0]);
    expect(await store.getPendingOfflineMutations()).toEqual([]);
  });

  it("gives an order without keys an OFF- key and today's date", async () => {
    const answer = await call('post', '/v1/vendor/pos/checkout', {
      amount: 10,
      payment_method: 'Card',
      paid: 10,
    });
    expect(answer.order).toMatchObject({
      offline_id: `OFF-${NOW}`,
      inv_id: `OFF-${NOW}`,
      date: TODAY,
    });
  });

  it.each([
    ['cash adds what was paid', { payment_method: 'Cash', paid: 120, amount: 150 }, 320],
    ['cash with nothing paid', { payment_method: 'Cash', paid: 0, amount: 150 }, 200],
    ['card', { payment_method: 'Card', paid: 150, amount: 150 }, 200],
    ['UPI', { payment_method: 'UPI', paid: 150, amount: 150 }, 200],
    ['credit', { payment_method: 'Due', paid: 0, amount: 150 }, 200],
  ])('only cash moves the drawer: %s', async (_name, payment, balance) => {
    await call('post', '/v1/vendor/pos/checkout', sale(payment));
    expect(storeRecord().balance).toBe(balance);
  });

  it('adds the due to the attached customer', async () => {
    await call(
      'post',
      '/v1/vendor/pos/checkout',
      sale({ customer_id: 'local_12', due_amount: '9.5', paid: 290.5 }),
    );
    expect((await cachedCustomer('local_12')).total_due).toBe(50);
  });
});

describe('edge cases', () => {
  it('a DELETE of the categories collection without an id changes nothing and queues nothing', async () => {
    expect(await call('delete', '/v1/vendor/categories')).toEqual({ status: 'success' });
    expect(await store.getCachedCategories()).toHaveLength(2);
    expect(await store.getPendingOfflineMutations()).toEqual([]);
  });

  it('a stock update for an uncached product answers without a product and still queues', async () => {
    const answer = await call('patch', '/v1/vendor/products/999/stock', { stock: 5 });
    expect(answer).toEqual({
      status: 'success',
      product: undefined,
      message: 'Product stock updated',
    });
    expect(await store.getPendingOfflineMutations()).toHaveLength(1);
  });

  it('a new product without barcode or SKU gets a random 12-digit barcode', async () => {
    const { product } = await call('post', '/v1/vendor/products', {
      name: 'Loose Sugar',
      price: 40,
    });
    expect(product.barcode).toMatch(/^[1-9]\d{11}$/);
  });

  it('a cash entry without type is a deposit for the balance and the stored entry', async () => {
    const answer = await call('post', '/v1/vendor/transactions', { amount: 50 });
    expect(answer).toMatchObject({
      current_balance: 250,
      transaction: { type: 'in', reason: 'Cash Register Entry' },
    });
  });

  it.each([
    ['auth_store', '/v1/vendor/transactions'],
    ['vesk_offline_transactions', '/v1/vendor/transactions'],
  ])('a malformed %s makes the emulator fail without changing the balance', async (key, url) => {
    localStorage.setItem(key, '{broken');
    await expect(call('post', url, { type: 'in', amount: 5 })).rejects.toThrow(SyntaxError);
    if (key !== 'auth_store') expect(storeRecord().balance).toBe(200);
  });

  it.each([
    ['absent', undefined],
    ['not JSON', 'name=x'],
    ['JSON null', 'null'],
  ])('treats a body that is %s as empty', async (_name, data) => {
    const answer = await offlineApiRouter({ method: 'POST', url: '/v1/vendor/categories', data });
    expect(answer.category).toEqual({ id: LOCAL_ID });
  });

  it('takes a body given as an object as it is', async () => {
    const answer = await offlineApiRouter({
      method: 'post',
      url: '/v1/vendor/brands',
      data: { name: 'Raw' },
    });
    expect(answer.brand).toEqual({ id: LOCAL_ID, name: 'Raw' });
  });
});

describe('queued writes', () => {
  it.each([
    ['a sign-in', 'post', '/v1/auth/login'],
    ['a staff member', 'post', '/v1/vendor/staffs'],
    ['a staff removal', 'delete', '/v1/vendor/staffs/4'],
    ['a console write', 'put', '/v1/superadmin/stores/2'],
  ])(
    '%s, which no rule handles, is answered as offline and nothing is queued',
    async (_n, m, url) => {
      await expect(call(m, url, { name: 'x' })).rejects.toMatchObject({ offlineAnswer: true });
      expect(await store.getPendingOfflineMutations()).toEqual([]);
    },
  );

  it.each([
    ['a product create', 'post', '/v1/vendor/products', { name: 'Jam', price: 5 }],
    ['a customer edit', 'put', '/v1/vendor/customers/10', { name: 'Asha' }],
    ['a cash entry', 'post', '/v1/vendor/transactions', { type: 'in', amount: 5 }],
    ['a settings save', 'put', '/v1/vendor/settings', { name: 'Mart' }],
  ])(
    '%s keeps the client reference it came with, outside the queued body',
    async (_n, m, url, body) => {
      await call(m, url, { ...body, client_ref: 'mut_1_page01' });
      const [queued] = await store.getPendingOfflineMutations();
      expect(queued).toMatchObject({
        id: 'mut_1_page01',
        owner: { store_id: '3', user_id: '7', total_offline: false },
      });
      expect(queued.data).not.toHaveProperty('client_ref');
    },
  );

  it('a due payment keeps the client reference it came with', async () => {
    await call('post', '/v1/vendor/customers/10/collect-due', { amount: 5, client_ref: 'mut_2_x' });
    const [payment] = await store.getPendingOfflineDuePayments();
    expect(payment).toMatchObject({ client_ref: 'mut_2_x', id: expect.stringMatching(/^DUE-/) });
  });

  it.each([
    ['a product edit', 'put', '/v1/vendor/products/1', { name: 'Jam' }],
    ['a customer delete', 'delete', '/v1/vendor/customers/11', undefined],
    ['a due collection', 'post', '/v1/vendor/customers/10/collect-due', { amount: 100 }],
  ])(
    '%s whose queue entry cannot be stored fails and changes nothing',
    async (_n, m, url, body) => {
      const db = await store.initDb();
      const queueStores = db.transaction(['pending_mutations', 'offline_due_payments'], 'readonly');
      const prototype = Object.getPrototypeOf(queueStores.objectStore('pending_mutations'));
      const put = prototype.put;
      vi.spyOn(prototype, 'put').mockImplementation(function (record) {
        if (['pending_mutations', 'offline_due_payments'].includes(this.name))
          throw new DOMException('The disk is full', 'QuotaExceededError');
        return put.call(this, record);
      });
      const before = [await store.getCachedProducts(), await store.getCachedCustomers()];
      await expect(call(m, url, body)).rejects.toThrow('The disk is full');
      vi.mocked(prototype.put).mockRestore();
      expect([await store.getCachedProducts(), await store.getCachedCustomers()]).toEqual(before);
    },
  );
});
