// The paths of a due payment over the real API client, emulator, device store and
// synchronisation run; only the network is a fake cloud, which applies a client reference once.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient from '../../core/api/apiClient.js';
import * as deviceStore from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { createSyncRunner } from '../../core/sync/syncRunner.js';
import { goOffline, noAnswer, signedInOnline, useFakeCloud } from '../books/testing/fakeCloud.js';
import { collectDue } from './collectDue.js';

const CUSTOMER = { id: 10, name: 'Asha Rao', phone: '9876500010', total_due: 250 };
const COLLECT_PATH = '/v1/vendor/customers/10/collect-due';

// The cloud's books for one customer: it applies each client reference once and answers a
// repeat with its first answer. `answerWith` replaces the first answer the terminal receives.
function fakeDueCloud({ answerWith: firstAnswer } = {}) {
  let answerWith = firstAnswer;
  const cloud = { due: 250, applied: [], answers: new Map() };
  cloud.answer = (request) => {
    if (request.method !== 'post') return [200, { status: 'success', customers: [] }];
    const ref = request.body.client_ref;
    if (cloud.answers.has(ref)) return cloud.answers.get(ref);
    cloud.due = Math.max(0, cloud.due - request.body.amount);
    cloud.applied.push(request.body);
    const reply = [200, { status: 'success', customer: { ...CUSTOMER, total_due: cloud.due } }];
    cloud.answers.set(ref, reply);
    if (!answerWith) return reply;
    const replaced = answerWith;
    answerWith = undefined;
    return replaced(reply);
  };
  return cloud;
}

const cachedDue = async () => (await deviceStore.getCachedCustomers())[0].total_due;
const queued = () => deviceStore.getPendingOfflineDuePayments();
const collect = (amount) =>
  collectDue(10, { amount, paymentMethod: 'UPI', note: 'Cleared via UPI' });

beforeEach(async () => {
  useFreshDatabase();
  signedInOnline();
  await deviceStore.cacheCustomers([CUSTOMER]);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('collecting a due', () => {
  it.each([
    ['the cloud records it', undefined, 100, 'recorded', null, 250],
    ['the cloud answers without "success"', () => [200, {}], 100, 'queued', 100, 150],
    ['the online call gets no answer', () => noAnswer(), 100, 'queued', 100, 150],
    ['the cloud fails', () => [500, { message: 'database is locked' }], 100, 'queued', 100, 150],
  ])('%s', async (_name, answerWith, amount, kind, queuedAmount, due) => {
    const cloud = fakeDueCloud({ answerWith });
    const requests = await useFakeCloud(cloud.answer);
    const outcome = await collect(amount);
    expect(outcome.kind).toBe(kind);
    const sentRef = requests[0].body.client_ref;
    expect(sentRef).toMatch(/^DUE-\d+_[a-z0-9]{6}$/);
    expect(requests[0].body).toMatchObject({ amount, payment_method: 'UPI' });
    const payments = await queued();
    if (queuedAmount === null) expect(payments).toEqual([]);
    else
      expect(payments).toEqual([
        expect.objectContaining({
          id: expect.stringMatching(/^DUE-/),
          client_ref: sentRef,
          customer_id: '10',
          customer_name: 'Asha Rao',
          amount: queuedAmount,
        }),
      ]);
    expect(await cachedDue()).toBe(due);
  });

  it('collecting 300 from a due of 250 without a network leaves 0.00 and queues 300', async () => {
    const requests = await useFakeCloud(fakeDueCloud().answer);
    goOffline();
    const outcome = await collect(300);
    expect(outcome).toMatchObject({ kind: 'queued', customer: { id: 10, total_due: 0 } });
    expect(requests).toEqual([]);
    expect(await queued()).toEqual([expect.objectContaining({ amount: 300 })]);
    expect(await cachedDue()).toBe(0);
  });

  it('shows a refusal and keeps nothing', async () => {
    await useFakeCloud(() => [
      422,
      { status: 'error', errors: { amount: ['The amount must be a number above 0.'] } },
    ]);
    expect(await collect(100)).toEqual({
      kind: 'refused',
      message: 'The amount must be a number above 0.',
    });
    expect(await queued()).toEqual([]);
    expect(await cachedDue()).toBe(250);
  });

  it('refuses an amount of 0 on the device too, keeping nothing', async () => {
    await useFakeCloud(() => noAnswer());
    expect(await collect(0)).toEqual({
      kind: 'failed',
      message: 'The amount must be a number above 0 and at most 1e12.',
    });
    expect(await queued()).toEqual([]);
  });

  it('records it in the books of a total-offline terminal without queueing it', async () => {
    localStorage.setItem('vesk_operating_mode', 'total_offline');
    const requests = await useFakeCloud(fakeDueCloud().answer);
    expect((await collect(100)).kind).toBe('recorded');
    expect(requests).toEqual([]);
    expect(await queued()).toEqual([]);
    expect(await cachedDue()).toBe(150);
  });

  it('a lost online answer and then the queued retry apply the payment once in the cloud', async () => {
    const cloud = fakeDueCloud({ answerWith: () => noAnswer() });
    await useFakeCloud(cloud.answer);
    expect((await collect(100)).kind).toBe('queued');
    expect(cloud.applied).toHaveLength(1);

    const runner = createSyncRunner({ client: apiClient, store: deviceStore });
    expect(await runner.syncNow()).toEqual({ synced: 1 });
    expect(cloud.applied).toHaveLength(1);
    expect(cloud.due).toBe(150);
    expect(await queued()).toEqual([]);
  });
});
