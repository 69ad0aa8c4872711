// The drawer and due rules of the local API emulator against the tables of cases that the
// cloud's tests read too, so an entry or a collection recorded offline lands the same in both.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import cashCases from '../../../../../tests/cases/cash_drawer.json';
import dueCases from '../../../../../tests/cases/due_collection.json';
import { offlineApiRouter } from '../offlineApiRouter.js';
import * as store from '../offlineStore.js';
import { useFreshDatabase } from '../testing/freshDatabase.js';

const CUSTOMER = { id: 10, name: 'Asha Rao', phone: '9876500010' };

const post = (url, body) =>
  offlineApiRouter({ method: 'post', url, data: JSON.stringify({ ...body, client_ref: 'ref-1' }) });
const balance = () => JSON.parse(localStorage.getItem('auth_store')).balance;
const drawerEntries = () => JSON.parse(localStorage.getItem('vesk_offline_transactions') ?? '[]');

beforeEach(() => {
  useFreshDatabase();
  localStorage.setItem('auth_user', JSON.stringify({ id: 7, store_id: 3 }));
});
afterEach(() => vi.restoreAllMocks());

describe('cash drawer entries', () => {
  it.each(cashCases.cases.map((c) => [c.name, c]))('%s', async (_name, c) => {
    localStorage.setItem('auth_store', JSON.stringify({ id: 3, balance: c.balance_before }));
    const answer = post('/v1/vendor/transactions', c.body);
    if (!c.accepted) {
      await expect(answer).rejects.toThrow(c.message);
      expect(await store.getPendingOfflineMutations()).toEqual([]);
      expect(drawerEntries()).toEqual([]);
    } else {
      expect(await answer).toMatchObject({
        status: 'success',
        current_balance: c.balance_after,
        transaction: c.entry,
      });
      const [queued] = await store.getPendingOfflineMutations();
      expect(queued).toMatchObject({ id: 'ref-1', data: c.entry });
      expect(drawerEntries()[0]).toMatchObject(c.entry);
    }
    expect(balance()).toBe(c.balance_after);
  });
});

describe('due collection', () => {
  it.each(dueCases.cases.map((c) => [c.name, c]))('%s', async (_name, c) => {
    localStorage.setItem('auth_store', JSON.stringify({ id: 3, balance: c.balance_before }));
    await store.saveOfflineCustomer({ ...CUSTOMER, total_due: c.due_before });
    const answer = post('/v1/vendor/customers/10/collect-due', c.body);
    const payments = async () => store.getPendingOfflineDuePayments();
    if (!c.accepted) {
      await expect(answer).rejects.toThrow(c.message);
      expect(await payments()).toEqual([]);
    } else {
      expect(await answer).toMatchObject({
        status: 'success',
        customer: { id: 10, total_due: c.due_after },
      });
      expect(await payments()).toEqual([
        expect.objectContaining({ client_ref: 'ref-1', customer_id: '10' }),
      ]);
    }
    const [cached] = await store.getCachedCustomers();
    expect(cached.total_due).toBe(c.due_after);
    expect(balance()).toBe(c.balance_after);
  });
});
