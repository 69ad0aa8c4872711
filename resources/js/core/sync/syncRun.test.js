import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createSyncRunner } from './syncRun.js';

// An in-memory stand-in for the offline store's queue operations.
function fakeStore({
  mutations = [],
  orders = [],
  payments = [],
  user = null,
  token = 'tok-1',
} = {}) {
  const store = {
    mutations: [...mutations],
    orders: [...orders],
    payments: [...payments],
    cached: {},
    updated: [],
    getAuthUser: () => user,
    getAuthToken: () => token,
    getPendingOfflineMutations: async () => [...store.mutations],
    getPendingOfflineOrders: async () => [...store.orders],
    getPendingOfflineDuePayments: async () => [...store.payments],
    removeOfflineMutation: async (id) => {
      store.mutations = store.mutations.filter((m) => m.id !== id);
    },
    removeOfflineOrder: async (key) => {
      store.orders = store.orders.filter((o) => o.offline_id !== key);
    },
    removeOfflineDuePayment: async (id) => {
      store.payments = store.payments.filter((p) => p.id !== id);
    },
    updateOfflineMutation: async (record) => {
      store.updated.push(record);
      store.mutations = store.mutations.map((m) => (m.id === record.id ? record : m));
    },
  };
  for (const name of ['cacheProducts', 'cacheCategories', 'cacheBrands', 'cacheCustomers']) {
    store[name] = (list, replace) => {
      store.cached[name] = { list, replace };
    };
  }
  return store;
}

// A client that records every call as "METHOD url" and answers from a table of handlers.
function fakeClient(handlers = {}) {
  const calls = [];
  const answer = async (method, url, data) => {
    calls.push({ call: `${method.toUpperCase()} ${url}`, data });
    const handler = handlers[`${method.toUpperCase()} ${url}`];
    if (handler) return handler(data);
    return { data: { status: 'success' } };
  };
  return {
    calls,
    request: ({ method, url, data }) => answer(method, url, data),
    post: (url, data) => answer('post', url, data),
    get: (url) => answer('get', url),
  };
}

const order = (id, created_at) => ({ offline_id: id, id, inv_id: id, amount: 10, created_at });
const refused = (status, message) => () =>
  Promise.reject(
    Object.assign(new Error(`Request failed with status code ${status}`), {
      response: { status, data: { message } },
    }),
  );

function runner(client, store) {
  const reports = [];
  const r = createSyncRunner({
    client,
    store,
    report: (c) => reports.push(c),
    now: () => new Date('2026-01-02T03:04:05Z'),
  });
  return {
    ...r,
    reports,
    lastStatus: () => reports.filter((c) => 'lastSyncStatus' in c).at(-1)?.lastSyncStatus,
  };
}

describe('syncNow', () => {
  beforeEach(() => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  it('sends mutations oldest first, then all orders in one upload, then due payments, then refreshes', async () => {
    const store = fakeStore({
      mutations: [
        {
          id: 'mut_1',
          method: 'post',
          url: '/v1/vendor/products',
          data: { name: 'Tea' },
          created_at: '2026-01-01T00:00:00Z',
        },
        {
          id: 'mut_2',
          method: 'put',
          url: '/v1/vendor/products/7',
          data: { price: 5 },
          created_at: '2026-01-01T00:01:00Z',
        },
      ],
      orders: [order('OFF-1'), order('OFF-2')],
      payments: [
        { id: 'DUE-1', customer_id: 42, amount: 100, payment_method: 'UPI', note: 'part' },
      ],
    });
    const client = fakeClient({
      'POST /v1/vendor/pos/sync-offline': ({ orders }) => ({
        data: {
          status: 'success',
          synced: orders.map((o) => ({ offline_id: o.offline_id, inv_id: o.inv_id })),
        },
      }),
      'GET /v1/vendor/products': () => ({ data: { products: [{ id: 1 }] } }),
    });
    const { syncNow, lastStatus } = runner(client, store);

    await expect(syncNow()).resolves.toEqual({ synced: 5 });

    expect(client.calls.map((c) => c.call)).toEqual([
      'POST /v1/vendor/products',
      'PUT /v1/vendor/products/7',
      'POST /v1/vendor/pos/sync-offline',
      'POST /v1/vendor/customers/42/collect-due',
      'GET /v1/vendor/products',
      'GET /v1/vendor/categories',
      'GET /v1/vendor/brands',
      'GET /v1/vendor/customers',
    ]);
    expect(client.calls[2].data.orders.map((o) => o.offline_id)).toEqual(['OFF-1', 'OFF-2']);
    expect(client.calls[3].data).toEqual({
      amount: 100,
      payment_method: 'UPI',
      note: 'part',
      client_ref: 'DUE-1',
    });
    expect(store.mutations).toEqual([]);
    expect(store.orders).toEqual([]);
    expect(store.payments).toEqual([]);
    expect(store.cached.cacheProducts).toEqual({ list: [{ id: 1 }], replace: true });
    expect(store.cached.cacheCategories).toBeUndefined(); // its answer held no array
    expect(lastStatus()).toEqual({
      success: true,
      count: 5,
      time: new Date('2026-01-02T03:04:05Z'),
    });
  });

  it('removes only the orders the cloud lists and counts them', async () => {
    const store = fakeStore({
      orders: [order('INV-A-000001'), order('INV-A-000002'), order('INV-A-000003')],
    });
    const client = fakeClient({
      'POST /v1/vendor/pos/sync-offline': () => ({
        data: {
          status: 'success',
          synced: [{ offline_id: 'INV-A-000001' }, { inv_id: 'INV-A-000003' }],
        },
      }),
    });
    const { syncNow, reports } = runner(client, store);

    await expect(syncNow()).resolves.toEqual({ synced: 2 });
    expect(store.orders.map((o) => o.offline_id)).toEqual(['INV-A-000002']);
    expect(reports).toContainEqual({ pendingOrdersCount: 1 });
  });

  it('stops the run when the order upload fails, leaving due payments for a later run', async () => {
    const store = fakeStore({
      orders: [order('OFF-1')],
      payments: [{ id: 'DUE-1', customer_id: 3, amount: 50 }],
    });
    const client = fakeClient({
      'POST /v1/vendor/pos/sync-offline': refused(503, 'Cloud server unreachable (offline).'),
    });
    const { syncNow, lastStatus, reports } = runner(client, store);

    await expect(syncNow()).resolves.toBeUndefined();
    expect(client.calls.map((c) => c.call)).toEqual(['POST /v1/vendor/pos/sync-offline']);
    expect(store.orders).toHaveLength(1);
    expect(store.payments).toHaveLength(1);
    expect(lastStatus()).toMatchObject({
      success: false,
      error: 'Cloud server unreachable (offline).',
    });
    expect(console.error).toHaveBeenCalledWith('Offline orders sync error:', expect.any(Error));
    expect(reports.at(-1)).toEqual({ isSyncing: false });
  });

  it('keeps a refused mutation queued with its attempt count and last error, and goes on', async () => {
    const stuck = {
      id: 'mut_1',
      method: 'put',
      url: '/v1/vendor/products/1700000000000',
      data: {},
      created_at: '2026-01-01T00:00:00Z',
    };
    const next = {
      id: 'mut_2',
      method: 'delete',
      url: '/v1/vendor/brands/4',
      data: {},
      created_at: '2026-01-01T00:05:00Z',
    };
    const store = fakeStore({ mutations: [stuck, next] });
    const client = fakeClient({
      'PUT /v1/vendor/products/1700000000000': refused(404, 'Product not found'),
    });
    const { syncNow } = runner(client, store);

    await expect(syncNow()).resolves.toEqual({ synced: 1 });
    await syncNow();

    expect(store.mutations.map((m) => m.id)).toEqual(['mut_1']);
    expect(store.mutations[0]).toMatchObject({
      attempts: 2,
      last_error: 'Product not found',
      last_status: 404,
    });
    expect(client.calls.filter((c) => c.call.startsWith('PUT')).length).toBe(2);
    expect(console.error).toHaveBeenCalledWith(
      'Failed to replay offline mutation:',
      stuck.url,
      expect.any(Error),
    );
  });

  it.each([
    ['all queues are empty', fakeStore(), {}],
    [
      'every replay fails',
      fakeStore({
        mutations: [
          {
            id: 'mut_1',
            method: 'post',
            url: '/v1/vendor/brands',
            data: {},
            created_at: '2026-01-01T00:00:00Z',
          },
        ],
      }),
      { 'POST /v1/vendor/brands': refused(422, 'The name has already been taken.') },
    ],
  ])('does not refresh the caches when nothing was sent (%s)', async (_case, store, handlers) => {
    const client = fakeClient(handlers);
    await expect(runner(client, store).syncNow()).resolves.toEqual({ synced: 0 });
    expect(client.calls.filter((c) => c.call.startsWith('GET'))).toEqual([]);
  });

  it('keeps a due payment that fails and still counts the others', async () => {
    const store = fakeStore({
      payments: [
        { id: 'DUE-1', customer_id: 'local_17', amount: 10 },
        { id: 'DUE-2', customer_id: 9, amount: 20 },
      ],
    });
    const client = fakeClient({
      'POST /v1/vendor/customers/local_17/collect-due': refused(404, 'No such customer'),
    });
    await expect(runner(client, store).syncNow()).resolves.toEqual({ synced: 1 });
    expect(store.payments.map((p) => p.id)).toEqual(['DUE-1']);
    expect(client.calls[0].data).toEqual({
      amount: 10,
      payment_method: 'Cash',
      note: '',
      client_ref: 'DUE-1',
    });
  });

  it.each([
    ['the offline operator is signed in', { user: { isOfflineMode: true } }, true],
    ['the browser has no network', {}, false],
    ['nobody is signed in', { token: null }, true],
  ])('sends nothing when %s', async (_case, storeOptions, online) => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online);
    const store = fakeStore({ ...storeOptions, orders: [order('OFF-1')] });
    const client = fakeClient();
    const { syncNow, reports } = runner(client, store);

    await expect(syncNow()).resolves.toBeUndefined();
    expect(client.calls).toEqual([]);
    expect(reports).toEqual([]);
  });

  it('ignores a trigger that arrives while a run is in progress', async () => {
    let release;
    const store = fakeStore({ orders: [order('OFF-1')] });
    const client = fakeClient({
      'POST /v1/vendor/pos/sync-offline': () =>
        new Promise((resolve) => {
          release = () =>
            resolve({ data: { status: 'success', synced: [{ offline_id: 'OFF-1' }] } });
        }),
    });
    const { syncNow } = runner(client, store);
    const first = syncNow();
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    await expect(syncNow()).resolves.toBeUndefined();
    release();
    await expect(first).resolves.toEqual({ synced: 1 });
    expect(client.calls.filter((c) => c.call === 'POST /v1/vendor/pos/sync-offline')).toHaveLength(
      1,
    );
  });
});

describe('refreshPendingCount', () => {
  it.each([
    [
      'sums the three queues',
      fakeStore({
        orders: [order('A'), order('B')],
        payments: [{ id: 'DUE-1' }],
        mutations: [{ id: 'm' }],
      }),
      4,
    ],
    [
      "counts the offline operator's orders too",
      fakeStore({ user: { isOfflineMode: true }, orders: [order('A')] }),
      1,
    ],
    [
      'falls back to 0 when a read fails',
      { ...fakeStore(), getPendingOfflineOrders: () => Promise.reject(new Error('boom')) },
      0,
    ],
  ])('%s', async (_case, store, expected) => {
    const { refreshPendingCount, reports } = runner(fakeClient(), store);
    await expect(refreshPendingCount()).resolves.toBe(expected);
    expect(reports).toEqual([{ pendingOrdersCount: expected }]);
  });
});
