// The page fall-back over the real API client, emulator and device store; only the network is
// faked.
import { AxiosError } from 'axios';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as deviceStore from '../offline/offlineStore.js';
import { removeIndexedDb, useFreshDatabase } from '../offline/testing/freshDatabase.js';
import { loadHttpClient } from './apiClient.js';
import { OFFLINE_ANSWER } from './cloudAnswers.js';
import { NOT_KEPT_MESSAGE, SESSION_ENDED_MESSAGE, sendOrQueue } from './sendOrQueue.js';

const failure = (status, data) => (config) => {
  const response = { data, status, statusText: String(status), headers: {}, config };
  throw new AxiosError('Request failed', 'ERR_BAD_RESPONSE', config, null, response);
};
const noAnswer = (config) => {
  throw new AxiosError('timeout of 30000ms exceeded', 'ECONNABORTED', config);
};
const created = (config) => ({
  data: { status: 'success', customer: { id: 501, ...JSON.parse(config.data) } },
  status: 201,
  statusText: 'Created',
  headers: {},
  config,
});

let network;
async function cloudAnswers(answer) {
  network = vi.fn(async (config) => answer(config));
  (await loadHttpClient()).defaults.adapter = network;
}

const register = () =>
  sendOrQueue({ method: 'post', url: '/v1/vendor/customers', data: { name: 'Ravi', phone: '98' } });

beforeEach(() => {
  useFreshDatabase();
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  localStorage.setItem('auth_token', 'tok');
  localStorage.setItem('auth_user', JSON.stringify({ id: 2, store_id: 7 }));
  localStorage.setItem('auth_store', JSON.stringify({ id: 7 }));
});
afterEach(() => vi.restoreAllMocks());

describe('sendOrQueue', () => {
  it('answers with the cloud and keeps nothing on the device when the cloud takes the write', async () => {
    await cloudAnswers(created);
    const result = await register();
    expect(result).toMatchObject({ ok: true, offline: false, data: { customer: { id: 501 } } });
    expect(JSON.parse(network.mock.calls[0][0].data)).toEqual({
      name: 'Ravi',
      phone: '98',
      client_ref: result.clientRef,
    });
    expect(await deviceStore.getPendingOfflineMutations()).toEqual([]);
  });

  it.each([
    ['no answer', noAnswer],
    ['the relay offline answer', failure(503, OFFLINE_ANSWER)],
    ['a server error', failure(500, { message: 'database is locked' })],
    ['too many requests', failure(429, { message: 'Slow down' })],
  ])('keeps the write on the device under the same reference after %s', async (_name, answer) => {
    await cloudAnswers(answer);
    const result = await register();
    expect(result).toMatchObject({ ok: true, offline: true, data: { status: 'success' } });
    const [queued] = await deviceStore.getPendingOfflineMutations();
    expect(queued).toMatchObject({
      id: result.clientRef,
      method: 'post',
      url: '/v1/vendor/customers',
      data: { name: 'Ravi', phone: '98' },
      localId: result.data.customer.id,
    });
    expect(await deviceStore.getCachedCustomers()).toEqual([
      expect.objectContaining({ name: 'Ravi', id: result.data.customer.id }),
    ]);
  });

  it('keeps the write on the device without asking the cloud while the terminal is offline', async () => {
    await cloudAnswers(created);
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    const result = await register();
    expect(result).toMatchObject({ ok: true, offline: true });
    expect(network).not.toHaveBeenCalled();
    expect(await deviceStore.getPendingOfflineMutations()).toHaveLength(1);
  });

  it('shows the cloud refusal and keeps nothing', async () => {
    await cloudAnswers(
      failure(422, {
        status: 'error',
        message: 'The given data was invalid.',
        errors: { phone: ['The phone may not be greater than 32 characters.'] },
      }),
    );
    const result = await register();
    expect(result).toMatchObject({
      ok: false,
      refused: true,
      message: 'The phone may not be greater than 32 characters.',
    });
    expect(await deviceStore.getPendingOfflineMutations()).toEqual([]);
    expect(await deviceStore.getCachedCustomers()).toEqual([]);
  });

  it('reports an ended session without keeping the write', async () => {
    await cloudAnswers(failure(401, { message: 'Unauthenticated.' }));
    expect(await register()).toMatchObject({ ok: false, message: SESSION_ENDED_MESSAGE });
    expect(await deviceStore.getPendingOfflineMutations()).toEqual([]);
  });

  it.each([
    [
      'the device store is unavailable',
      () => {
        removeIndexedDb();
        vi.spyOn(console, 'warn').mockImplementation(() => {});
      },
      register,
      'IndexedDB not available',
    ],
    [
      'the local engine has no rule for the write',
      () => {},
      () => sendOrQueue({ method: 'post', url: '/v1/vendor/staffs', data: { name: 'Mo' } }),
      NOT_KEPT_MESSAGE,
    ],
  ])('never reports a write as kept when %s', async (_name, arrange, write, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await cloudAnswers(noAnswer);
    arrange();
    expect(await write()).toMatchObject({ ok: false, message });
    expect(await deviceStore.getPendingOfflineMutations()).toEqual([]);
  });
});
