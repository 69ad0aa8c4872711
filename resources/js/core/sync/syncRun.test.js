// Synchronisation runs over the real device store (fake-indexeddb), local engine and API client;
// only the cloud's HTTP answers are faked (testing/fakeCloud.js), and the clock is the test's.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadHttpClient } from '../api/apiClient.js';
import { sendOrQueue } from '../api/sendOrQueue.js';
import * as deviceStore from '../offline/offlineStore.js';
import { useFreshDatabase } from '../offline/testing/freshDatabase.js';
import { attentionItems, discardItem, importOfflineWork, retryItem } from './attention.js';
import { createSyncRunner } from './syncRunner.js';
import { createFakeCloud } from './testing/fakeCloud.js';

vi.mock('../api/pageLocation.js', () => ({ currentPath: () => '/store/pos', reloadAt: vi.fn() }));

const STORE_A = { id: 7, name: 'Corner Shop' };
const STORE_B = { id: 8, name: 'Other Shop' };

function signIn(store = STORE_A, user = { id: 2, store_id: store.id }) {
  localStorage.setItem('auth_token', `tok-${store.id}`);
  localStorage.setItem('auth_user', JSON.stringify(user));
  localStorage.setItem('auth_store', JSON.stringify(store));
}

let online;
let cloud;
let clock;
let client;

function runner(options = {}) {
  const reports = [];
  const made = createSyncRunner({
    client,
    store: deviceStore,
    report: (changes) => reports.push(changes),
    now: () => new Date(clock),
    ...options,
  });
  return { ...made, reports };
}

// A write made while the terminal is offline: the local engine keeps and queues it.
async function offline(method, url, data) {
  online = false;
  const result = await sendOrQueue({ method, url, data });
  online = true;
  expect(result.ok).toBe(true);
  return result;
}

const queued = async () => ({
  mutations: await deviceStore.getPendingOfflineMutations(),
  orders: await deviceStore.getPendingOfflineOrders(),
  payments: await deviceStore.getPendingOfflineDuePayments(),
  notices: await deviceStore.getSyncNotices(),
});
const requestNames = () => cloud.requests.map((r) => r.name);

function sale(n, extra = {}) {
  return {
    offline_id: `INV-0007-X1AB-${String(n).padStart(6, '0')}`,
    items: [],
    amount: 10,
    paid: 10,
    due: 0,
    payment_method: 'Cash',
    date: '2026-12-16',
    time: '10:00',
    created_at: new Date(Date.UTC(2026, 11, 16, 4, 0, n)).toISOString(),
    ...extra,
  };
}

beforeEach(async () => {
  useFreshDatabase();
  signIn();
  online = true;
  clock = Date.UTC(2026, 11, 16, 12);
  vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  cloud = createFakeCloud();
  client = await loadHttpClient();
  client.defaults.adapter = cloud.adapter;
});
afterEach(() => vi.restoreAllMocks());

describe('every queued write is applied once', () => {
  // [write, route of its call, how it is recorded offline, what the cloud must hold once]
  const WRITES = [
    [
      'a new product',
      'POST /v1/vendor/products',
      () => offline('post', '/v1/vendor/products', { name: 'Jam', price: 5 }),
      () => expect([...cloud.records.products.values()].map((p) => p.name)).toEqual(['Jam']),
    ],
    [
      'a customer edit',
      'PUT /v1/vendor/customers',
      async () => {
        const asha = cloud.seed('customers', { name: 'Asha' });
        await deviceStore.cacheCustomers([asha]);
        return offline('put', `/v1/vendor/customers/${asha.id}`, { name: 'Asha R.' });
      },
      () => expect([...cloud.records.customers.values()][0].name).toBe('Asha R.'),
    ],
    [
      'a due payment',
      'POST /v1/vendor/customers',
      async () => {
        const asha = cloud.seed('customers', { name: 'Asha', total_due: 500 });
        await deviceStore.cacheCustomers([asha]);
        return offline('post', `/v1/vendor/customers/${asha.id}/collect-due`, { amount: 200 });
      },
      () => {
        expect(cloud.dueCollections).toHaveLength(1);
        expect([...cloud.records.customers.values()][0].total_due).toBe(300);
      },
    ],
    [
      'a cash entry',
      'POST /v1/vendor/transactions',
      () => offline('post', '/v1/vendor/transactions', { type: 'in', amount: 50 }),
      () => expect(cloud.cashEntries).toHaveLength(1),
    ],
    [
      'a settings change',
      'PUT /v1/vendor/settings',
      () => offline('put', '/v1/vendor/settings/whatsapp', { whatsapp_enabled: true }),
      () => expect(cloud.settings).toEqual({ whatsapp_enabled: true }),
    ],
  ];

  it.each(WRITES)(
    '%s: the cloud commits, the answer is lost, the next run gets the first answer',
    async (_name, route, record, holdsOnce) => {
      const { clientRef } = await record();
      cloud.failNext(route, 'commit-then-drop');
      const first = runner();
      expect(await first.syncNow()).toBeUndefined();
      const before = await queued();
      expect([...before.mutations, ...before.payments].map((r) => r.client_ref ?? r.id)).toEqual([
        clientRef,
      ]);

      expect(await runner().syncNow()).toMatchObject({ synced: 1 });
      holdsOnce();
      expect(cloud.sentWithRef(clientRef)).toBe(2);
      const after = await queued();
      expect([...after.mutations, ...after.payments]).toEqual([]);
    },
  );
});

describe('confirmed work that could not be taken off the queue', () => {
  it('is sent again under its reference and applied once, and the record keeps its cloud id', async () => {
    const created = await offline('post', '/v1/vendor/products', { name: 'Jam', price: 5 });
    const localId = created.data.product.id;
    await offline('put', `/v1/vendor/products/${localId}`, { name: 'Jam 500g' });
    const diskFull = vi.fn().mockRejectedValue(new Error('QuotaExceededError'));
    expect(await runner({ store: { ...deviceStore, settleSentWork: diskFull } }).syncNow()).toEqual(
      { synced: 2 },
    );
    expect(diskFull).toHaveBeenCalled();
    expect((await queued()).mutations).toHaveLength(2);

    expect(await runner().syncNow()).toEqual({ synced: 2 });
    expect(cloud.records.products.size).toBe(1);
    const [jam] = cloud.records.products.values();
    expect(jam.name).toBe('Jam 500g');
    expect(cloud.sentWithRef(created.clientRef)).toBe(2);
    expect((await queued()).mutations).toEqual([]);

    const later = await offline('put', `/v1/vendor/products/${localId}`, { price: 6 });
    await runner().syncNow();
    expect(cloud.requests.at(-5)).toMatchObject({
      name: `PUT /v1/vendor/products/${jam.id}`,
      body: { client_ref: later.clientRef },
    });
  });
});

describe('one run at a time', () => {
  function fakeWebLocks() {
    let tail = Promise.resolve();
    return {
      request(_name, task) {
        const run = tail.then(() => task());
        tail = run.catch(() => {});
        return run;
      },
    };
  }

  it.each([
    ['Web Locks', () => fakeWebLocks()],
    ['the localStorage lease where Web Locks are missing', () => undefined],
  ])('two tabs syncing at once send each write once (%s)', async (_name, makeLocks) => {
    const locks = makeLocks();
    // Cash entries go to the cloud one after another, so the first tab has one call open.
    const a = await offline('post', '/v1/vendor/transactions', { type: 'in', amount: 5 });
    const b = await offline('post', '/v1/vendor/transactions', { type: 'out', amount: 2 });
    cloud.failNext('POST /v1/vendor/transactions', 'hold');
    const firstTab = runner({ locks }).syncNow();
    await vi.waitFor(() => expect(cloud.requests).toHaveLength(1));
    const secondTab = runner({ locks }).syncNow();
    // The second tab waits for the first tab's run.
    await new Promise((resolve) => setTimeout(resolve, 50)); // wall-clock: the lease is polled
    expect(cloud.requests).toHaveLength(1);
    cloud.release();
    await Promise.all([firstTab, secondTab]);
    expect([cloud.sentWithRef(a.clientRef), cloud.sentWithRef(b.clientRef)]).toEqual([1, 1]);
  });

  it('sends writes of different records side by side, and writes of one record in order', async () => {
    const jam = await offline('post', '/v1/vendor/products', { name: 'Jam', price: 5 });
    const jamId = jam.data.product.id;
    await offline('put', `/v1/vendor/products/${jamId}`, { name: 'Jam 500g' });
    const tea = cloud.seed('products', { name: 'Tea' });
    await offline('put', `/v1/vendor/products/${tea.id}`, { price: 10 });
    await offline('put', `/v1/vendor/products/${tea.id}`, { price: 12 });
    await offline('post', '/v1/vendor/transactions', { type: 'in', amount: 5 });
    cloud.failNext('POST /v1/vendor/products', 'hold');

    const run = runner().syncNow();
    const teaEdit = `PUT /v1/vendor/products/${tea.id}`;
    await vi.waitFor(() =>
      expect([...requestNames()].sort()).toEqual([
        'POST /v1/vendor/products',
        'POST /v1/vendor/transactions',
        teaEdit,
        teaEdit,
      ]),
    );
    // The held create of Jam holds back its edit, not the others; Tea's edits kept their order.
    expect(cloud.records.products.get(String(tea.id)).price).toBe(12);
    cloud.release();
    await run;
    const [, madeJam] = [...cloud.records.products.values()];
    expect(requestNames().at(-5)).toBe(`PUT /v1/vendor/products/${madeJam.id}`);
    expect(madeJam.name).toBe('Jam 500g');
  });

  it('sends drawer deposits side by side, and a withdrawal after every entry before it', async () => {
    const entry = (type, amount) => offline('post', '/v1/vendor/transactions', { type, amount });
    const deposits = [await entry('in', 5), await entry('in', 7)];
    const withdrawal = await entry('out', 20);
    const laterDeposit = await entry('in', 3);
    cloud.failNext('POST /v1/vendor/transactions', 'hold');
    cloud.failNext('POST /v1/vendor/transactions', 'hold');

    const run = runner().syncNow();
    await vi.waitFor(() => expect(cloud.requests).toHaveLength(2));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(cloud.requests).toHaveLength(2);
    cloud.release();
    await run;
    const refs = cloud.requests.map((r) => r.body.client_ref);
    expect(refs.slice(0, 4)).toEqual(
      [...deposits, withdrawal, laterDeposit].map((w) => w.clientRef),
    );
  });

  it('a trigger during a run starts one more run afterwards', async () => {
    await offline('post', '/v1/vendor/brands', { name: 'Hill' });
    cloud.failNext('POST /v1/vendor/brands', 'hold');
    const tab = runner();
    const first = tab.syncNow();
    await vi.waitFor(() => expect(cloud.requests).toHaveLength(1));
    const later = await offline('post', '/v1/vendor/categories', { name: 'Dairy' });
    const second = tab.syncNow();
    tab.syncNow();
    cloud.release();
    await Promise.all([first, second]);
    expect(cloud.sentWithRef(later.clientRef)).toBe(1);
    expect(tab.reports.filter((r) => r.isSyncing === true)).toHaveLength(2);
  });
});

describe('the run ends when it cannot go on', () => {
  it.each([
    ['the network is lost', () => (online = false)],
    [
      'the terminal enters total-offline mode',
      () => localStorage.setItem('vesk_operating_mode', 'total_offline'),
    ],
    ['the user signs out', () => localStorage.removeItem('auth_token')],
    [
      'the cloud stops answering',
      () => cloud.failNext('POST /v1/vendor/transactions', 'unreachable'),
    ],
  ])('%s mid-run: what was not confirmed stays queued as it was', async (_name, happen) => {
    // Cash withdrawals go to the cloud one after another: the run has one call open at a time.
    const first = await offline('post', '/v1/vendor/transactions', { type: 'out', amount: 1 });
    const second = await offline('post', '/v1/vendor/transactions', { type: 'out', amount: 2 });
    const third = await offline('post', '/v1/vendor/transactions', { type: 'out', amount: 3 });
    cloud.failNext('POST /v1/vendor/transactions', 'hold');
    const tab = runner();
    const run = tab.syncNow();
    await vi.waitFor(() => expect(cloud.requests).toHaveLength(1));
    happen();
    cloud.release();
    expect(await run).toBeUndefined();

    const { mutations } = await queued();
    expect(mutations.map((m) => m.id)).toEqual([second.clientRef, third.clientRef]);
    expect(cloud.sentWithRef(first.clientRef)).toBe(1);
    expect(cloud.sentWithRef(third.clientRef)).toBe(0);
    expect(tab.reports.at(-1)).toEqual({ isSyncing: false });
  });
});

describe('ids made on the device', () => {
  it('later work names the record by the id the cloud gave it, also after a reload', async () => {
    const created = await offline('post', '/v1/vendor/products', { name: 'Jam', price: 5 });
    const localId = created.data.product.id;
    await offline('put', `/v1/vendor/products/${localId}`, { name: 'Jam 500g', price: 6 });
    await deviceStore.saveOfflineOrder(
      sale(1, { items: [{ product_id: localId, quantity: 1, price: 6, total: 6 }] }),
    );
    cloud.failNext('PUT /v1/vendor/products', 'unreachable');
    await runner().syncNow();
    deviceStore.dropCachedConnection();

    await runner().syncNow();
    const [cloudJam] = cloud.records.products.values();
    expect(cloudJam).toMatchObject({ name: 'Jam 500g', price: 6 });
    expect(requestNames()).toContain(`PUT /v1/vendor/products/${cloudJam.id}`);
    expect(cloud.orders[0].items[0].product_id).toBe(cloudJam.id);
    expect(await queued()).toMatchObject({ mutations: [], orders: [] });
  });

  it("a due payment of a customer registered offline goes to the cloud's customer", async () => {
    const registered = await offline('post', '/v1/vendor/customers', { name: 'Ravi', phone: '9' });
    await offline('post', `/v1/vendor/customers/${registered.data.customer.id}/collect-due`, {
      amount: 40,
    });
    await runner().syncNow();
    const [ravi] = cloud.records.customers.values();
    expect(cloud.dueCollections).toEqual([expect.objectContaining({ customer_id: ravi.id })]);
  });

  it('an edit waits while the create of its record is refused', async () => {
    const created = await offline('post', '/v1/vendor/products', { name: 'Jam', price: 5 });
    await offline('put', `/v1/vendor/products/${created.data.product.id}`, { name: 'Jam 2' });
    cloud.failNext('POST /v1/vendor/products', 'refuse', { message: 'The name is taken.' });
    expect(await runner().syncNow()).toEqual({ synced: 0 });
    expect(requestNames()).toEqual(['POST /v1/vendor/products']);
    expect((await queued()).mutations).toHaveLength(2);
  });
});

describe('order of money', () => {
  it('a due payment waits while an earlier sale of its customer is queued', async () => {
    const asha = cloud.seed('customers', { name: 'Asha', total_due: 0 });
    await deviceStore.cacheCustomers([asha]);
    await deviceStore.saveOfflineOrder(
      sale(1, { customer_id: asha.id, amount: -1, due: 100, created_at: '2026-12-16T08:00:00Z' }),
    );
    clock = Date.UTC(2026, 11, 16, 9);
    vi.spyOn(Date, 'now').mockReturnValue(clock);
    await offline('post', `/v1/vendor/customers/${asha.id}/collect-due`, { amount: 100 });

    await runner().syncNow();
    expect(cloud.dueCollections).toEqual([]);
    const [refusedSale] = attentionItems(await queued(), { store_id: '7' });
    expect(refusedSale).toMatchObject({ kind: 'order', message: 'The sale does not add up.' });

    await discardItem(deviceStore, refusedSale);
    await runner().syncNow();
    expect(cloud.dueCollections).toHaveLength(1);
  });

  it('orders go up in batches of 200, the most the cloud takes, and each answer entry is handled on its own', async () => {
    for (let n = 1; n <= 250; n += 1) {
      const extra = n === 7 ? { amount: -1 } : n === 9 ? { time: '11:00' } : {};
      await deviceStore.saveOfflineOrder(sale(n, extra));
    }
    cloud.orders.push({ ...sale(9), inv_id: sale(9).offline_id }); // another sale, same number

    expect(await runner().syncNow()).toEqual({ synced: 249 });
    const uploads = cloud.requests.filter((r) => r.name === 'POST /v1/vendor/pos/sync-offline');
    expect(uploads.map((u) => u.body.orders.length)).toEqual([200, 50]);
    expect(uploads[0].body.orders[0]).not.toHaveProperty('owner');
    const left = await queued();
    expect(left.orders.map((o) => [o.offline_id, o.refused?.message])).toEqual([
      [sale(7).offline_id, 'The sale does not add up.'],
    ]);
    expect(left.notices).toEqual([
      expect.objectContaining({
        sent_inv_id: sale(9).offline_id,
        stored_inv_id: `${sale(9).offline_id}-2`,
      }),
    ]);
  });
});

describe('refused writes', () => {
  it('are kept and shown, not sent again until retried, and can be discarded', async () => {
    const edit = await offline('put', '/v1/vendor/products/404', { name: 'Gone' });
    await runner().syncNow();
    let [item] = attentionItems(await queued(), { store_id: '7' });
    expect(item).toMatchObject({
      kind: 'mutation',
      id: edit.clientRef,
      what: 'Change to product 404 “Gone”',
      message: 'No such product.',
    });

    await runner().syncNow();
    expect(cloud.sentWithRef(edit.clientRef)).toBe(1);

    await retryItem(deviceStore, item);
    await runner().syncNow();
    expect(cloud.sentWithRef(edit.clientRef)).toBe(2);
    [item] = attentionItems(await queued(), { store_id: '7' });
    expect(item.record.attempts).toBe(2);

    await discardItem(deviceStore, item);
    expect((await queued()).mutations).toEqual([]);
  });
});

describe('queued work belongs to a store and a mode', () => {
  it("sends nothing of store A's queue while store B is signed in, and A's later", async () => {
    const mine = await offline('post', '/v1/vendor/brands', { name: 'Hill' });
    await deviceStore.saveOfflineOrder(sale(1));
    signIn(STORE_B);
    expect(await runner().syncNow()).toEqual({ synced: 0 });
    expect(cloud.requests).toEqual([]);

    signIn(STORE_A);
    expect(await runner().syncNow()).toEqual({ synced: 2 });
    expect(cloud.sentWithRef(mine.clientRef)).toBe(1);
  });

  it('never sends total-offline work unless it is imported into the signed-in store', async () => {
    localStorage.setItem('vesk_operating_mode', 'total_offline');
    await deviceStore.saveOfflineOrder(sale(1));
    await deviceStore.saveOfflineOrder(sale(2));
    localStorage.removeItem('vesk_operating_mode');
    const tab = runner();
    expect(await tab.syncNow()).toEqual({ synced: 0 });
    await tab.refreshPendingCount();
    expect(tab.reports.at(-1)).toMatchObject({
      pendingOrdersCount: 0,
      importable: { orders: 2, mutations: 0, payments: 0, total: 2 },
    });

    const counts = await importOfflineWork(deviceStore, await queued(), tab.session());
    expect(counts).toEqual({ orders: 2, mutations: 0, payments: 0 });
    expect(await tab.syncNow()).toEqual({ synced: 2 });
    expect(cloud.orders).toHaveLength(2);
  });
});

describe('the cache refresh after a run', () => {
  // [how the cloud answers the change feed, whether the full lists are read instead]
  it.each([
    ['with the changes since the stored revision', null, false],
    ['asking for a full load', { reload: true, revision: 99 }, true],
  ])(
    'brings the caches to the cloud, answering %s, with the confirmed new record under its cloud id only',
    async (_, feedAnswer, fullLists) => {
      const tea = cloud.seed('products', { name: 'Tea', price: 10 });
      await deviceStore.replaceCatalogue(
        { products: [tea], categories: [], brands: [], customers: [] },
        { scope: deviceStore.catalogueRevisionScope(), revision: cloud.revision },
      );
      await offline('post', '/v1/vendor/products', { name: 'Jam', price: 5 });
      cloud.seed('products', { name: 'Rice', price: 40 });
      if (feedAnswer)
        cloud.failNext('GET /v1/vendor/catalogue/changes', 'answer', { body: feedAnswer });

      expect(await runner().syncNow()).toEqual({ synced: 1 });
      const jam = [...cloud.records.products.values()].find((p) => p.name === 'Jam');
      await vi.waitFor(async () =>
        expect(
          (await deviceStore.getCachedProducts()).map((p) => [p.name, String(p.id)]).sort(),
        ).toEqual([
          ['Jam', String(jam.id)],
          ['Rice', expect.any(String)],
          ['Tea', String(tea.id)],
        ]),
      );
      expect(requestNames()).toContain('GET /v1/vendor/catalogue/changes');
      expect(requestNames().includes('GET /v1/vendor/products')).toBe(fullLists);
    },
  );

  it('keeps records that queued writes still create, and ignores an answer that is not a list', async () => {
    await deviceStore.cacheCategories([{ id: 1, name: 'Grocery' }], true);
    await offline('post', '/v1/vendor/products', { name: 'Refused Jam', price: 5 });
    await offline('post', '/v1/vendor/brands', { name: 'Hill' });
    cloud.seed('products', { name: 'Tea' });
    cloud.failNext('POST /v1/vendor/products', 'refuse');
    cloud.failNext('GET /v1/vendor/categories', 'answer', { body: { data: 'not a list' } });

    expect(await runner().syncNow()).toEqual({ synced: 1 });
    await vi.waitFor(async () =>
      expect((await deviceStore.getCachedProducts()).map((p) => p.name).sort()).toEqual([
        'Refused Jam',
        'Tea',
      ]),
    );
    expect(await deviceStore.getCachedCategories()).toEqual([{ id: 1, name: 'Grocery' }]);
  });
});
