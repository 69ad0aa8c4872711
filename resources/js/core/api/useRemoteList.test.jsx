// The list hook over the real API client and device store; only the network is faked.
import { AxiosError } from 'axios';
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cacheCustomers } from '../offline/offlineStore.js';
import { useFreshDatabase } from '../offline/testing/freshDatabase.js';
import { loadHttpClient } from './apiClient.js';
import { setAuthToken } from '../offline/localKeys.js';
import { prefetchList, useRemoteList } from './useRemoteList.js';

let syncRuns = 0;
vi.mock('../sync/SyncContext.jsx', () => ({ useSyncRuns: () => syncRuns }));

const ok = (config, data) => ({ data, status: 200, statusText: 'OK', headers: {}, config });
const failure = (config, status, data) =>
  new AxiosError('failed', 'ERR_BAD_RESPONSE', config, null, {
    data,
    status,
    statusText: String(status),
    headers: {},
    config,
  });

// A network whose answers the test releases one by one: `pending` holds each request and the
// function that answers it.
let pending;
async function holdRequests(loadClient) {
  (await loadClient()).defaults.adapter = (config) =>
    new Promise((resolve, reject) => pending.push({ config, resolve, reject }));
}
beforeEach(async () => {
  useFreshDatabase();
  syncRuns = 0;
  pending = [];
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  await holdRequests(loadHttpClient);
});
afterEach(() => vi.restoreAllMocks());

const search = (term) => ({ endpoint: '/v1/vendor/customers', params: { search: term } });

describe('useRemoteList', () => {
  it('keeps only the latest request answer when an older one arrives late', async () => {
    const { result, rerender } = renderHook((props) => useRemoteList(props), {
      initialProps: search('a'),
    });
    await waitFor(() => expect(pending).toHaveLength(1));
    rerender(search('as'));
    await waitFor(() => expect(pending).toHaveLength(2));
    expect(pending.map((p) => p.config.params)).toEqual([{ search: 'a' }, { search: 'as' }]);

    await act(async () => pending[1].resolve(ok(pending[1].config, { customers: ['Asha'] })));
    await act(async () => pending[0].resolve(ok(pending[0].config, { customers: ['A', 'B'] })));
    expect(result.current).toMatchObject({
      data: { customers: ['Asha'] },
      loading: false,
      error: null,
      offline: false,
    });
  });

  it.each([
    ['no answer', (config) => new AxiosError('Network Error', 'ERR_NETWORK', config)],
    [
      'the relay offline answer',
      (config) => failure(config, 503, { status: 'error', offline: true }),
    ],
  ])('answers from the device store after %s', async (_name, error) => {
    await cacheCustomers([
      { id: 1, name: 'Asha', phone: '1', total_due: 5 },
      { id: 2, name: 'Ravi', phone: '2', total_due: 0 },
    ]);
    const { result } = renderHook(() => useRemoteList(search('ash')));
    await waitFor(() => expect(pending).toHaveLength(1));
    await act(async () => pending[0].reject(error(pending[0].config)));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.offline).toBe(true);
    expect(result.current.data.customers.map((c) => c.name)).toEqual(['Asha']);
  });

  it("shows the cloud's first error for a refusal", async () => {
    const { result } = renderHook(() => useRemoteList(search('x')));
    await waitFor(() => expect(pending).toHaveLength(1));
    const refusal = failure(pending[0].config, 403, { message: 'Only an admin may see this.' });
    await act(async () => pending[0].reject(refusal));
    expect(result.current).toMatchObject({
      data: null,
      error: 'Only an admin may see this.',
      offline: false,
    });
  });

  // The first list of a page is asked for with the page; the list that mounts takes that answer
  // instead of asking again, once, and never under another session.
  it.each([
    ['the same session', 'token-a', 1],
    ['another session', 'token-b', 2],
  ])('takes over the answer asked for with the page under %s', async (_name, token, asked) => {
    setAuthToken('token-a');
    prefetchList('/v1/vendor/orders');
    await waitFor(() => expect(pending).toHaveLength(1));
    await act(async () => pending[0].resolve(ok(pending[0].config, { orders: ['first'] })));
    setAuthToken(token);
    const { result } = renderHook(() =>
      useRemoteList({ endpoint: '/v1/vendor/orders', params: { search: undefined } }),
    );
    await waitFor(() => expect(pending).toHaveLength(asked));
    if (asked === 2)
      await act(async () => pending[1].resolve(ok(pending[1].config, { orders: [] })));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.data).toEqual({ orders: asked === 1 ? ['first'] : [] });

    const { result: later } = renderHook(() => useRemoteList({ endpoint: '/v1/vendor/orders' }));
    await waitFor(() => expect(pending).toHaveLength(asked + 1));
    expect(later.current.loading).toBe(true);
  });

  it('drops an answer asked for with the page that no list took before the first screen', async () => {
    vi.resetModules();
    const fresh = await import('./useRemoteList.js');
    const { firstScreenShown } = await import('../firstScreen.js');
    await holdRequests((await import('./apiClient.js')).loadHttpClient);
    fresh.prefetchList('/v1/vendor/orders');
    await waitFor(() => expect(pending).toHaveLength(1));
    firstScreenShown();
    await act(async () => pending[0].resolve(ok(pending[0].config, { orders: ['stale'] })));
    renderHook(() => fresh.useRemoteList({ endpoint: '/v1/vendor/orders' }));
    await waitFor(() => expect(pending).toHaveLength(2));
  });

  it('loads again after a synchronisation run and on reload, not on every render', async () => {
    const { result, rerender } = renderHook(() => useRemoteList(search('')));
    await waitFor(() => expect(pending).toHaveLength(1));
    rerender();
    syncRuns = 1;
    rerender();
    await waitFor(() => expect(pending).toHaveLength(2));
    act(() => result.current.reload());
    await waitFor(() => expect(pending).toHaveLength(3));
  });
});
