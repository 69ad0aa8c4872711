import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as store from './offlineStore.js';
import { DEMO_CUSTOMER_EMAILS, DEMO_PRODUCT_BARCODES } from './schema.js';
import { removeIndexedDb, useFreshDatabase } from './testing/freshDatabase.js';

const MIRROR_KEY = 'vesk_offline_orders_mirror';
const readMirror = () => JSON.parse(localStorage.getItem(MIRROR_KEY) ?? '[]');

function order(n, extra = {}) {
  const minute = String(n % 60).padStart(2, '0');
  const hour = String(Math.floor(n / 60) % 24).padStart(2, '0');
  return {
    offline_id: `INV-S1-${String(n).padStart(6, '0')}`,
    amount: n,
    created_at: `2026-03-0${1 + Math.floor(n / 1440)}T${hour}:${minute}:00.000Z`,
    ...extra,
  };
}

beforeEach(useFreshDatabase);
afterEach(() => vi.restoreAllMocks());

describe('offline orders', () => {
  it('saving the same order twice keeps one record and replaces the mirror entry in place', async () => {
    await store.saveOfflineOrder(order(1));
    await store.saveOfflineOrder(order(2));
    await store.saveOfflineOrder(order(1, { amount: 99 }));

    expect(readMirror().map((o) => [o.offline_id, o.amount])).toEqual([
      ['INV-S1-000002', 2],
      ['INV-S1-000001', 99],
    ]);
    const listed = await store.getAllOfflineOrders();
    expect(listed.map((o) => [o.offline_id, o.amount])).toEqual([
      ['INV-S1-000002', 2],
      ['INV-S1-000001', 99],
    ]);
  });

  it('keys an order by offline_id, id, inv_id or a new OFF- key and fills the three fields', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1234);
    const cases = [
      [{ id: 'A1', inv_id: 'B1' }, 'A1'],
      [{ inv_id: 'B2' }, 'B2'],
      [{ offline_id: '', id: '', inv_id: '' }, 'OFF-1234'],
    ];
    for (const [input, key] of cases) {
      const saved = await store.saveOfflineOrder(input);
      expect(saved).toMatchObject({ offline_id: key, id: key, inv_id: key });
      expect(saved.created_at).toEqual(expect.any(String));
    }
    const kept = await store.saveOfflineOrder({ id: 'C', created_at: '2020-01-01T00:00:00Z' });
    expect(kept.created_at).toBe('2020-01-01T00:00:00Z');
  });

  it('after 501 orders the mirror keeps the newest 500 and the listing shows all once', async () => {
    for (let n = 1; n <= 501; n += 1) await store.saveOfflineOrder(order(n));

    const mirror = readMirror();
    expect(mirror).toHaveLength(500);
    expect(mirror[0].offline_id).toBe('INV-S1-000501');
    expect(mirror.some((o) => o.offline_id === 'INV-S1-000001')).toBe(false);

    const listed = await store.getAllOfflineOrders();
    expect(listed).toHaveLength(501);
    expect(new Set(listed.map((o) => o.offline_id)).size).toBe(501);
    expect(listed[0].offline_id).toBe('INV-S1-000501');
    expect(listed.at(-1).offline_id).toBe('INV-S1-000001');
    expect(await store.getPendingOfflineOrders()).toHaveLength(501);
  });

  it('lists and removes an order whose database write failed but whose mirror entry exists', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    // A function cannot be stored in IndexedDB, so only the mirror keeps this order.
    const saved = await store.saveOfflineOrder(order(5, { onPrint: () => {} }));
    expect(saved.offline_id).toBe('INV-S1-000005');
    await store.saveOfflineOrder(order(6));

    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual([
      'INV-S1-000006',
      'INV-S1-000005',
    ]);
    await store.removeOfflineOrder('INV-S1-000005');
    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual(['INV-S1-000006']);
  });

  it('rejects when the order could be stored neither in the database nor in the mirror', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await expect(store.saveOfflineOrder(order(7, { onPrint: () => {} }))).rejects.toThrow(
      'INV-S1-000007',
    );
    // With the database still working the same failure of the mirror is survivable.
    await expect(store.saveOfflineOrder(order(8))).resolves.toMatchObject({
      offline_id: 'INV-S1-000008',
    });
    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual(['INV-S1-000008']);
  });

  it('removes every stored order carrying the key as offline_id or inv_id', async () => {
    await store.saveOfflineOrder(order(1));
    await store.saveOfflineOrder(order(2));
    await store.removeOfflineOrder('INV-S1-000001');
    await store.removeOfflineOrder('unknown');
    await store.removeOfflineOrder(undefined);
    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual(['INV-S1-000002']);
  });

  it('sorts by created_at, else date, else last', async () => {
    localStorage.setItem(
      MIRROR_KEY,
      JSON.stringify([
        { offline_id: 'no-date' },
        { offline_id: 'by-date', date: '2026-01-02' },
        { offline_id: 'by-created', created_at: '2026-01-03T10:00:00Z', date: '2020-01-01' },
      ]),
    );
    removeIndexedDb();
    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual([
      'by-created',
      'by-date',
      'no-date',
    ]);
  });

  it('keeps orders and queued records once they are acknowledged: readable after the database is closed and reopened', async () => {
    await store.saveOfflineOrder(order(1));
    const mutation = await store.queueOfflineMutation({ url: '/v1/vendor/products/1' });
    await store.saveOfflineDuePayment({ id: 'DUE-1', customer_id: 3, amount: 10 });
    store.dropCachedConnection();
    localStorage.removeItem(MIRROR_KEY);

    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual(['INV-S1-000001']);
    expect((await store.getPendingOfflineMutations()).map((m) => m.id)).toEqual([mutation.id]);
    expect((await store.getPendingOfflineDuePayments()).map((p) => p.id)).toEqual(['DUE-1']);
  });

  it('never drops an order from the mirror while the database does not hold it', async () => {
    removeIndexedDb();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    for (let n = 1; n <= 502; n += 1) await store.saveOfflineOrder(order(n));
    expect(readMirror()).toHaveLength(502);

    useFreshDatabase();
    await store.saveOfflineOrder(order(503));
    // Only the new order is in the database: the 502 older ones stay mirrored.
    expect(readMirror()).toHaveLength(503);
    expect(await store.getAllOfflineOrders()).toHaveLength(503);
  });

  it('stamps each queued record with the store, the user and the mode it was made in', async () => {
    localStorage.setItem('auth_store', JSON.stringify({ id: 7 }));
    localStorage.setItem('auth_user', JSON.stringify({ id: 3, store_id: 7 }));
    const owner = { store_id: '7', user_id: '3', total_offline: false };
    expect(await store.saveOfflineOrder(order(1))).toMatchObject({ owner });
    expect(await store.queueOfflineMutation({ url: '/v1/vendor/brands' })).toMatchObject({ owner });
    localStorage.setItem('vesk_operating_mode', 'total_offline');
    expect(await store.saveOfflineOrder(order(2))).toMatchObject({
      owner: { ...owner, total_offline: true },
    });
    // A record saved again keeps the owner it was made with.
    const again = await store.saveOfflineOrder({ ...order(1), owner });
    expect(again.owner).toEqual(owner);
  });
});

describe('master data', () => {
  const products = [
    { id: 1, name: 'Tea', barcode: '111' },
    { id: 2, name: 'Rice', barcode: '222' },
  ];

  it('cacheProducts([]) changes nothing and cacheProducts([], true) empties the store', async () => {
    await store.cacheProducts(products);
    await store.cacheProducts([]);
    expect(await store.getCachedProducts()).toHaveLength(2);
    await store.cacheProducts([], true);
    expect(await store.getCachedProducts()).toEqual([]);
  });

  it('replaces the whole store with replace, and merges without it', async () => {
    await store.cacheProducts(products);
    await store.cacheProducts([{ id: 3, name: 'Salt' }]);
    expect((await store.getCachedProducts()).map((p) => p.id)).toEqual([1, 2, 3]);
    await store.cacheProducts([{ id: 3, name: 'Salt' }], true);
    expect((await store.getCachedProducts()).map((p) => p.id)).toEqual([3]);
  });

  it('reads the first cached products, the first rows of the whole list, with the number cached', async () => {
    await store.cacheProducts([{ id: 'b7', name: 'Oil' }, { id: 3, name: 'Salt' }, ...products]);
    const all = await store.getCachedProducts();
    expect(all.map((p) => p.id)).toEqual([1, 2, 3, 'b7']);
    expect(await store.getFirstCachedProducts(2)).toEqual({ products: all.slice(0, 2), total: 4 });
    expect(await store.getFirstCachedProducts(10)).toEqual({ products: all, total: 4 });
  });

  it('a replacing write keeps what queued writes still create, change or delete', async () => {
    await store.cacheProducts(
      [
        { id: 1, name: 'Tea' },
        { id: 2, name: 'Rice' },
        { id: 3, name: 'Salt' },
        { id: 1_767_000_000_001, name: 'Made here' },
      ],
      true,
    );
    await store.cacheCustomers([{ id: 'local_5', name: 'Walk-in with a phone' }], true);
    await store.queueOfflineMutation({ url: '/v1/vendor/products', localId: 1_767_000_000_001 });
    await store.queueOfflineMutation({ method: 'put', url: '/v1/vendor/products/2' });
    await store.queueOfflineMutation({ method: 'delete', url: '/v1/vendor/products/3' });
    await store.saveOfflineOrder({ offline_id: 'INV-1', customer_id: 'local_5' });

    const fromCloud = [
      { id: 1, name: 'Tea (cloud)' },
      { id: 2, name: 'Rice (cloud)' },
      { id: 3, name: 'Salt (cloud)' },
    ];
    await store.cacheProducts(fromCloud, true);
    await store.cacheCustomers([{ id: 9, name: 'Asha' }], true);

    const names = (await store.getCachedProducts()).map((p) => p.name);
    expect(names).toEqual(['Tea (cloud)', 'Rice', 'Made here']);
    expect((await store.getCachedCustomers()).map((c) => c.id)).toEqual([9, 'local_5']);
  });

  it.each([
    ['an object', { data: [] }],
    ['null', null],
    ['text', 'offline'],
  ])('a list write given %s instead of a list changes nothing', async (_name, answer) => {
    await store.cacheProducts(products, true);
    await store.cacheProducts(answer, true);
    expect(await store.getCachedProducts()).toEqual(products);
  });

  it('logs a failed list write and keeps the previous list whole', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await store.cacheCategories([{ id: 1, name: 'Grocery' }]);
    await store.cacheCategories([{ id: 2, name: 'Dairy' }, { name: 'no id' }], true);
    expect(await store.getCachedCategories()).toEqual([{ id: 1, name: 'Grocery' }]);
    expect(error).toHaveBeenCalledWith('Failed to cache categories', expect.anything());
  });

  describe('a list longer than one write step', () => {
    const many = (count) => Array.from({ length: count }, (_, i) => ({ id: i + 1, name: `P${i}` }));

    it('is stored whole, in one transaction', async () => {
      await store.cacheProducts(many(1234), true);
      const stored = await store.getCachedProducts();
      expect(stored).toHaveLength(1234);
      expect(stored.at(-1)).toEqual({ id: 1234, name: 'P1233' });
    });

    it('that fails in a late step keeps the previous list whole', async () => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      await store.cacheProducts(products, true);
      await store.cacheProducts([...many(1100), { name: 'no id' }], true);
      expect(await store.getCachedProducts()).toEqual(products);
      expect(error).toHaveBeenCalledWith(
        'Failed to cache products in IndexedDB',
        expect.anything(),
      );
    });
  });

  it.each([
    ['deleteOfflineProduct', 'cacheProducts', 'getCachedProducts'],
    ['deleteOfflineCategory', 'cacheCategories', 'getCachedCategories'],
    ['deleteOfflineBrand', 'cacheBrands', 'getCachedBrands'],
    ['deleteOfflineCustomer', 'cacheCustomers', 'getCachedCustomers'],
  ])('%s("12") removes the records under 12 and "12"', async (remove, cache, read) => {
    await store[cache]([{ id: 12 }, { id: '12' }, { id: 13 }, { id: 'local_12' }]);
    await store[remove]('12');
    expect((await store[read]()).map((r) => r.id)).toEqual([13, 'local_12']);
    await store[remove]('local_12');
    expect((await store[read]()).map((r) => r.id)).toEqual([13]);
  });

  it('saveOfflineCustomer keeps a local_ id and gives a record without id the current time', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_760_000_000_123);
    expect(await store.saveOfflineCustomer({ id: 'local_99', total_due: '5' })).toEqual({
      id: 'local_99',
      total_due: 5,
    });
    expect((await store.saveOfflineCustomer({ name: 'Asha' })).id).toBe(1_760_000_000_123);
    expect((await store.getCachedCustomers()).map((c) => c.id)).toEqual([
      1_760_000_000_123,
      'local_99',
    ]);
  });

  it('saveOfflineProduct stores the normalised product', async () => {
    const saved = await store.saveOfflineProduct({ id: '4', price: '10', purchase_price: '6' });
    expect(saved).toEqual({
      id: 4,
      price: 10,
      cost_price: 6,
      stock: 0,
      status: 'Active',
      purchase_price: '6',
    });
    expect(await store.getCachedProducts()).toEqual([saved]);
  });
});

describe('queues', () => {
  it('builds pending mutations and lists them in the order they were queued, also within one millisecond', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_767_261_601_000);
    const first = await store.queueOfflineMutation({
      method: 'POST',
      url: '/v1/vendor/products',
      data: { name: 'x', client_ref: 'mut_9_abcdef' },
      localId: 3,
    });
    const second = await store.queueOfflineMutation({ url: '/v1/vendor/products/3', id: 'bad id' });
    const third = await store.queueOfflineMutation({ url: '/v1/vendor/brands', id: 'mut_1_page' });

    expect(first).toMatchObject({
      method: 'post',
      url: '/v1/vendor/products',
      data: { name: 'x' },
      localId: 3,
    });
    expect(first.id).toMatch(/^mut_\d+_[0-9a-z]{6}$/);
    expect(second).toMatchObject({ method: 'post', data: {}, localId: null });
    expect(second.id).toMatch(/^mut_/);
    expect(third.id).toBe('mut_1_page');
    expect((await store.getPendingOfflineMutations()).map((m) => m.id)).toEqual([
      first.id,
      second.id,
      third.id,
    ]);

    await store.removeOfflineMutation(first.id);
    expect((await store.getPendingOfflineMutations()).map((m) => m.id)).toEqual([
      second.id,
      third.id,
    ]);
  });

  it('updateOfflineMutation keeps a refused mutation queued in its place with its failure note', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-01-01T10:00:01Z'));
    const first = await store.queueOfflineMutation({ url: '/v1/vendor/brands' });
    vi.setSystemTime(new Date('2026-01-01T10:00:02Z'));
    const second = await store.queueOfflineMutation({ url: '/v1/vendor/categories' });
    vi.useRealTimers();

    await store.updateOfflineMutation({ ...first, attempts: 2, last_error: 'Refused' });

    const pending = await store.getPendingOfflineMutations();
    expect(pending.map((m) => m.id)).toEqual([first.id, second.id]);
    expect(pending[0]).toMatchObject({ attempts: 2, last_error: 'Refused' });
  });

  it('saveOfflineDuePayment rejects a record without id and stores one with id', async () => {
    await expect(store.saveOfflineDuePayment({ customer_id: 1, amount: 5 })).rejects.toThrow();
    await store.saveOfflineDuePayment({ id: 'DUE-2', customer_id: 1, amount: 5 });
    expect(await store.getPendingOfflineDuePayments()).toEqual([
      { id: 'DUE-2', customer_id: 1, amount: 5, owner: expect.any(Object) },
    ]);
    await store.removeOfflineDuePayment('DUE-2');
    expect(await store.getPendingOfflineDuePayments()).toEqual([]);
  });
});

describe('settings', () => {
  it('stores values and answers null for unknown keys', async () => {
    await store.saveCachedSetting('currency', '৳');
    await store.saveCachedSetting('store_settings', { name: 'Corner Shop' });
    expect(await store.getCachedSetting('currency')).toBe('৳');
    expect(await store.getCachedSetting('store_settings')).toEqual({ name: 'Corner Shop' });
    expect(await store.getCachedSetting('missing')).toBeNull();
  });
});

describe('opening the database', () => {
  function seedVersion2(factory) {
    return new Promise((resolve, reject) => {
      const request = factory.open('vesk_store_cache', 2);
      request.onupgradeneeded = () => {
        const db = request.result;
        const products = db.createObjectStore('products', { keyPath: 'id' });
        const customers = db.createObjectStore('customers', { keyPath: 'id' });
        db.createObjectStore('offline_orders', { keyPath: 'offline_id' });
        DEMO_PRODUCT_BARCODES.forEach((barcode, i) => products.put({ id: i + 1, barcode }));
        products.put({ id: 5, barcode: Number(DEMO_PRODUCT_BARCODES[0]) });
        products.put({ id: 6, barcode: '890100000009', name: 'Real product' });
        DEMO_CUSTOMER_EMAILS.forEach((email, i) => customers.put({ id: i + 1, email }));
        customers.put({ id: 9, email: 'asha@example.com' });
      };
      request.onsuccess = () => {
        request.result.close();
        resolve();
      };
      request.onerror = () => reject(request.error);
    });
  }

  it('upgrading from version 2 removes the demo records and adds the missing stores', async () => {
    const factory = new IDBFactory();
    globalThis.indexedDB = factory;
    await seedVersion2(factory);

    const db = await store.initDb();
    expect(db.version).toBe(4);
    expect([...db.objectStoreNames].sort()).toEqual([
      'brands',
      'categories',
      'customers',
      'id_map',
      'offline_due_payments',
      'offline_orders',
      'pending_mutations',
      'products',
      'settings',
      'sync_notices',
    ]);
    expect((await store.getCachedProducts()).map((p) => p.id)).toEqual([6]);
    expect((await store.getCachedCustomers()).map((c) => c.id)).toEqual([9]);
  });

  it('creates the indexes of products and customers', async () => {
    const db = await store.initDb();
    const transaction = db.transaction(['products', 'customers']);
    expect([...transaction.objectStore('products').indexNames].sort()).toEqual([
      'barcode',
      'brand_id',
      'category_id',
      'name',
    ]);
    expect([...transaction.objectStore('customers').indexNames].sort()).toEqual(['name', 'phone']);
  });

  const openAt = (factory, version) =>
    new Promise((resolve, reject) => {
      const request = factory.open('vesk_store_cache', version);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });

  it('answers at once while another window holds an older version open, and uses the database once it lets go', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const factory = new IDBFactory();
    globalThis.indexedDB = factory;
    await seedVersion2(factory);
    const olderWindow = await openAt(factory, 2); // older code: no version-change handler
    const notices = [];
    store.onDatabaseNotice((notice) => notices.push(notice));

    await expect(store.initDb()).rejects.toThrow(store.BLOCKED_MESSAGE);
    await expect(store.initDb()).rejects.toThrow(store.BLOCKED_MESSAGE);
    // A sale still completes: the mirror keeps it.
    await store.saveOfflineOrder(order(1));
    expect(notices).toEqual(['blocked']);

    olderWindow.close();
    await vi.waitFor(() => expect(notices).toEqual(['blocked', null]));
    expect((await store.initDb()).version).toBe(4);
  });

  it('closes its connection and asks for a reload when a newer version opens elsewhere', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const db = await store.initDb();
    const notices = [];
    store.onDatabaseNotice((notice) => notices.push(notice));

    const newer = await openAt(globalThis.indexedDB, 5);
    expect(newer.version).toBe(5);
    expect(notices).toEqual(['reload']);
    expect(store.databaseNotice()).toBe('reload');
    await expect(store.initDb()).rejects.toThrow(store.REPLACED_MESSAGE);
    expect(() => db.transaction('products')).toThrow();
    newer.close();
  });

  it('opens once and hands out the cached connection', async () => {
    const [first, second] = await Promise.all([store.initDb(), store.initDb()]);
    expect(first).toBe(second);
    expect(await store.initDb()).toBe(first);
  });

  it('logs and retries after a failed open', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const factory = globalThis.indexedDB;
    const open = vi.spyOn(factory, 'open').mockImplementationOnce(() => {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('disk full', 'UnknownError');
        request.onerror?.();
      });
      return request;
    });
    await expect(store.initDb()).rejects.toThrow('disk full');
    expect(error).toHaveBeenCalledWith('IndexedDB open error:', expect.any(DOMException));
    expect(await store.initDb()).not.toBeNull();
    expect(open).toHaveBeenCalledTimes(2);
  });
});

describe('without IndexedDB', () => {
  beforeEach(() => {
    removeIndexedDb();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });

  it('reads are empty, single saves reject and nothing throws', async () => {
    expect(await store.initDb()).toBeNull();
    expect(console.warn).toHaveBeenCalledWith('IndexedDB is not supported in this browser.');
    for (const read of [
      'getCachedProducts',
      'getCachedCategories',
      'getCachedBrands',
      'getCachedCustomers',
      'getPendingOfflineMutations',
      'getPendingOfflineDuePayments',
    ]) {
      expect(await store[read]()).toEqual([]);
    }
    expect(await store.getFirstCachedProducts(10)).toEqual({ products: [], total: 0 });
    expect(await store.getCachedSetting('currency')).toBeNull();
    for (const save of [
      'saveOfflineProduct',
      'saveOfflineCategory',
      'saveOfflineBrand',
      'saveOfflineCustomer',
      'saveOfflineDuePayment',
    ]) {
      await expect(store[save]({ id: 'DUE-1' })).rejects.toThrow('IndexedDB not available');
    }
    await store.cacheProducts([{ id: 1 }], true);
    await store.deleteOfflineProduct(1);
    await store.saveCachedSetting('currency', '$');
    await store.seedDefaultOfflineData();
    await expect(store.queueOfflineMutation({ url: '/v1/vendor/brands' })).rejects.toThrow(
      'IndexedDB not available',
    );
  });

  it('keeps offline orders in the mirror alone', async () => {
    await store.saveOfflineOrder(order(1));
    await store.saveOfflineOrder(order(2));
    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual([
      'INV-S1-000002',
      'INV-S1-000001',
    ]);
    await store.removeOfflineOrder('INV-S1-000002');
    expect((await store.getAllOfflineOrders()).map((o) => o.offline_id)).toEqual(['INV-S1-000001']);
  });
});

describe('session keys', () => {
  it('clearSession removes the three session keys and leaves the rest', () => {
    store.setAuthToken('t');
    store.setAuthUser({ id: 1 });
    store.setAuthStore({ id: 2 });
    store.enterTotalOfflineMode();
    store.clearSession();
    expect(store.getAuthToken()).toBeNull();
    expect(store.getAuthUser()).toBeNull();
    expect(store.getAuthStore()).toBeNull();
    expect(store.getOperatingMode()).toBe('total_offline');
    store.leaveTotalOfflineMode();
    expect(store.getOperatingMode()).toBeNull();
  });

  it('reads an unreadable stored user or store as null', () => {
    localStorage.setItem('auth_user', '{broken');
    localStorage.setItem('auth_store', 'null');
    expect(store.getAuthUser()).toBeNull();
    expect(store.getAuthStore()).toBeNull();
  });
});

describe('in-memory product search', () => {
  const all = () => true;
  const ids = async () => (await store.findCachedProducts(all)).map((p) => [p.id, p.stock]);

  beforeEach(() =>
    store.cacheProducts([
      { id: 1, stock: 5 },
      { id: 3, stock: 7 },
    ]),
  );

  it('follows every kind of product write', async () => {
    expect(await ids()).toEqual([
      [1, 5],
      [3, 7],
    ]);
    await store.saveOfflineProduct({ id: 3, stock: 2 });
    expect(await ids()).toEqual([
      [1, 5],
      [3, 2],
    ]);
    await store.saveOfflineProduct({ id: 2, stock: 9 });
    expect(await ids()).toEqual([
      [1, 5],
      [2, 9],
      [3, 2],
    ]);
    await store.deleteOfflineProduct('1');
    expect(await ids()).toEqual([
      [2, 9],
      [3, 2],
    ]);
    await store.cacheProducts([{ id: 8, stock: 1 }], true);
    expect(await ids()).toEqual([[8, 1]]);
  });

  it('hands out copies, so a caller changing a result cannot change the cache', async () => {
    const [first] = await store.findCachedProducts(all);
    first.stock = 999;
    expect(await ids()).toEqual([
      [1, 5],
      [3, 7],
    ]);
  });

  it('discards a load that raced a write and keeps a failed save out', async () => {
    const loading = store.findCachedProducts(all);
    await store.saveOfflineProduct({ id: 1, stock: 0 });
    await loading;
    expect(await ids()).toEqual([
      [1, 0],
      [3, 7],
    ]);
    await expect(store.saveOfflineProduct({ id: 3, stock: 1, label: () => {} })).rejects.toThrow();
    expect(await ids()).toEqual([
      [1, 0],
      [3, 7],
    ]);
  });
});

describe('reading products once the in-memory copy is loaded', () => {
  it('answers from the copy with records the caller owns, and follows later writes', async () => {
    await store.cacheProducts([{ id: 1, stock: 5 }]);
    await store.findCachedProducts(() => true);
    const [copy] = await store.getCachedProducts();
    copy.stock = 0;
    expect(await store.getCachedProducts()).toEqual([{ id: 1, stock: 5 }]);
    await store.saveOfflineProduct({ id: 1, stock: 4 });
    expect((await store.getCachedProducts())[0].stock).toBe(4);
  });
});
