// The sale path over the real API client, device store, local engine and synchronisation run;
// only the cloud's HTTP answers are faked.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadHttpClient } from '../../core/api/apiClient.js';
import * as deviceStore from '../../core/offline/offlineStore.js';
import { removeIndexedDb, useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { createSyncRunner } from '../../core/sync/syncRunner.js';
import { createFakeCloud } from '../../core/sync/testing/fakeCloud.js';
import { makeCartLine } from '../counter/cart.js';
import { computeTotals } from '../counter/totals.js';
import { SaleNotStored, submitSale } from './submitSale.js';

vi.mock('../../core/api/pageLocation.js', () => ({
  currentPath: () => '/store/pos',
  reloadAt: vi.fn(),
}));

const SESSION = {
  auth_token: 'tok',
  auth_user: JSON.stringify({ id: 2, name: 'Cashier', store_id: 7 }),
  auth_store: JSON.stringify({ id: 7, name: 'Corner Shop', balance: 1000 }),
};
const signIn = () => Object.entries(SESSION).forEach(([k, v]) => localStorage.setItem(k, v));

const tea = { id: 11, name: 'Tea', price: 200, tax_percent: 0, stock: 5 };

let cloud;
let clock;

function sale(customer, overrides = {}) {
  const cart = [makeCartLine(tea)];
  const credit = Boolean(customer);
  return {
    cart,
    totals: computeTotals(cart, '0', 'flat'),
    method: credit ? 'Due' : 'Cash',
    paid: credit ? 0 : 200,
    due: credit ? 200 : 0,
    customer,
    customerName: '',
    customerPhone: '',
    storeId: 7,
    ...overrides,
  };
}

const queuedSales = () => deviceStore.getAllOfflineOrders();
const localDue = async (id) =>
  (await deviceStore.getCachedCustomers()).find((c) => String(c.id) === String(id))?.total_due;

async function synchronise() {
  const runner = createSyncRunner({
    client: await loadHttpClient(),
    store: deviceStore,
    now: () => new Date(clock),
  });
  return runner.syncNow();
}

beforeEach(async () => {
  useFreshDatabase();
  signIn();
  clock = Date.now();
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  cloud = createFakeCloud();
  (await loadHttpClient()).defaults.adapter = cloud.adapter;
  await deviceStore.cacheProducts([tea], true);
});
afterEach(() => vi.restoreAllMocks());

// The customers of the table: none (a cash sale), one made at this counter while offline, and
// one the cloud knows; the two customers owe 500 and buy 200 on credit.
const CUSTOMERS = {
  'walk-in': async () => null,
  'local_ customer': async () => {
    const customer = { id: 'local_9', name: 'Meena', phone: '9000000009', total_due: 500 };
    await deviceStore.saveOfflineCustomer(customer);
    return customer;
  },
  'cloud customer': async () => {
    const customer = cloud.seed('customers', { name: 'Asha', phone: '98765', total_due: 500 });
    await deviceStore.saveOfflineCustomer(customer);
    return customer;
  },
};

// [outcome, fault of the checkout call, receipt shown, sale queued after checkout, due after
// checkout for a credit sale of 200 (null: unchanged)]
const OUTCOMES = [
  ['the cloud takes it', null, true, 0, 700],
  ['the cloud commits and the answer is lost', 'commit-then-drop', true, 1, 700],
  ['the relay answers offline', 'offline', true, 1, 700],
  ['the cloud refuses it', 'refuse', false, 0, 500],
  ['the session has ended', 'unauthorised', true, 1, 500],
];

describe.each(Object.keys(CUSTOMERS))('a sale to a %s', (who) => {
  it.each(OUTCOMES)('when %s', async (_outcome, fault, receipt, queued, due) => {
    const customer = await CUSTOMERS[who]();
    if (fault) cloud.failNext('POST /v1/vendor/pos/checkout', fault, { message: 'Phone too long' });

    const result = submitSale(sale(customer));
    if (receipt) await expect(result).resolves.toMatchObject({ order: { amount: 200 } });
    else
      await expect(result).rejects.toMatchObject({
        name: 'SaleRefused',
        message: 'Phone too long',
      });

    expect(await queuedSales()).toHaveLength(queued);
    if (customer) expect(await localDue(customer.id)).toBe(due);
    if (!receipt) {
      expect(cloud.orders).toEqual([]);
      return;
    }
    if (fault === 'unauthorised') signIn(); // the cashier signs in again
    clock += 60000;
    await synchronise();
    expect(cloud.orders).toHaveLength(1);
    expect(await queuedSales()).toEqual([]);
  });
});

describe('a reload while the cloud holds the checkout open', () => {
  it('leaves the sale queued, and the cloud has it once after the synchronisation', async () => {
    cloud.failNext('POST /v1/vendor/pos/checkout', 'hold');
    const abandoned = submitSale(sale(null));
    await vi.waitFor(async () => expect(await queuedSales()).toHaveLength(1));
    expect((await queuedSales())[0].sync_state).toBe('sending');

    // The page reloads: its pending call is gone, the device store is opened afresh.
    deviceStore.dropCachedConnection();
    expect(await synchronise()).toEqual({ synced: 0 }); // still within the checkout's time limit
    clock += 60000;
    expect(await synchronise()).toEqual({ synced: 1 });
    // The held call reaches the cloud after all: the same sale, not a second one.
    cloud.release();
    await abandoned;
    expect(cloud.orders).toHaveLength(1);
    expect(await queuedSales()).toEqual([]);
  });
});

describe('money on the device', () => {
  it.each([
    ['a fully paid sale keeps the due', { method: 'Cash', paid: 200, due: 0 }, 500, 1200],
    ['a card sale leaves the drawer', { method: 'Card', paid: 200, due: 0 }, 500, 1000],
    [
      'a short cash sale adds the rest to the due',
      { method: 'Cash', paid: 150, due: 50 },
      550,
      1150,
    ],
  ])('%s', async (_name, payment, due, drawer) => {
    const customer = await CUSTOMERS['local_ customer']();
    cloud.failNext('POST /v1/vendor/pos/checkout', 'unreachable');
    await submitSale(sale(customer, payment));
    expect(await localDue('local_9')).toBe(due);
    expect(JSON.parse(localStorage.getItem('auth_store')).balance).toBe(drawer);
  });

  it('a walk-in with a phone gets a local_ customer holding the sale due', async () => {
    const { savedCustomer } = await submitSale(
      sale(null, { method: 'Due', paid: 0, due: 200, customerPhone: '555', customerName: 'Ravi' }),
    );
    expect(savedCustomer).toMatchObject({ name: 'Ravi', phone: '555', total_due: 200 });
    expect(String(savedCustomer.id)).toMatch(/^local_/);
    expect(await localDue(savedCustomer.id)).toBe(200);
  });
});

describe('kept before it is sent', () => {
  it('the sale is on the device, readable after the database is reopened, while the call runs', async () => {
    cloud.failNext('POST /v1/vendor/pos/checkout', 'hold');
    const pending = submitSale(sale(null));
    await vi.waitFor(() => expect(cloud.requests).toHaveLength(1));
    deviceStore.dropCachedConnection();
    localStorage.removeItem('vesk_offline_orders_mirror');
    const [kept] = await queuedSales();
    expect(kept).toMatchObject({
      inv_id: cloud.requests[0].body.inv_id,
      sync_state: 'sending',
      owner: { store_id: '7', user_id: '2', total_offline: false },
    });
    cloud.release();
    await pending;
  });

  it('shows no receipt for a sale the device could not keep, and sends nothing', async () => {
    removeIndexedDb();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await expect(submitSale(sale(null))).rejects.toBeInstanceOf(SaleNotStored);
    expect(cloud.requests).toEqual([]);
  });

  it('uses the number of a refused sale for the corrected one', async () => {
    cloud.failNext('POST /v1/vendor/pos/checkout', 'refuse');
    const refusal = await submitSale(sale(null)).catch((error) => error);
    const { order } = await submitSale({ ...sale(null), invoiceNumber: refusal.invoiceNumber });
    expect(order.inv_id).toBe(refusal.invoiceNumber);
  });

  it('marks a sale the cloud stored under another number as needing attention', async () => {
    cloud.orders.push({ inv_id: 'INV-0007-X000-000001', amount: 1 });
    const { order } = await submitSale({ ...sale(null), invoiceNumber: 'INV-0007-X000-000001' });
    expect(order.inv_id).toBe('INV-0007-X000-000001-2');
    expect(await deviceStore.getSyncNotices()).toEqual([
      expect.objectContaining({
        kind: 'renumbered',
        sent_inv_id: 'INV-0007-X000-000001',
        stored_inv_id: 'INV-0007-X000-000001-2',
      }),
    ]);
  });
});
