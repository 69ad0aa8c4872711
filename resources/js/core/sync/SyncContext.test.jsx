// The provider over the real device store and API client; only the cloud is faked.
import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadHttpClient } from '../api/apiClient.js';
import { saveOfflineOrder } from '../offline/offlineStore.js';
import { useFreshDatabase } from '../offline/testing/freshDatabase.js';
import { SyncProvider, SYNC_INTERVAL_MS, useSync } from './SyncContext.jsx';
import { createFakeCloud } from './testing/fakeCloud.js';

function Probe() {
  const { isOnline, pendingOrdersCount, isSyncing } = useSync();
  return (
    <p data-testid="state">{`${isOnline ? 'online' : 'offline'} ${pendingOrdersCount} ${isSyncing ? 'syncing' : 'idle'}`}</p>
  );
}

const sale = (n) => ({
  offline_id: `INV-0003-01-00000${n}`,
  amount: 10,
  date: '2026-12-16',
  time: '10:00',
});

describe('SyncProvider', () => {
  let online;
  let cloud;
  beforeEach(async () => {
    useFreshDatabase();
    online = true;
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online);
    localStorage.setItem('auth_token', 'tok');
    localStorage.setItem('auth_user', JSON.stringify({ id: 1, store_id: 3 }));
    localStorage.setItem('auth_store', JSON.stringify({ id: 3 }));
    cloud = createFakeCloud();
    (await loadHttpClient()).defaults.adapter = cloud.adapter;
    // Only the 45-second timer is the test's; the device store keeps its own timing.
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
  });
  afterEach(() => vi.useRealTimers());

  const uploads = () =>
    cloud.requests.filter((r) => r.name === 'POST /v1/vendor/pos/sync-offline').length;
  const state = () => screen.getByTestId('state');

  it('counts at mount without uploading, and uploads when the network returns', async () => {
    await saveOfflineOrder(sale(1));
    render(
      <SyncProvider>
        <Probe />
      </SyncProvider>,
    );
    expect(await screen.findByText('online 1 idle')).toBeInTheDocument();
    expect(uploads()).toBe(0);

    online = false;
    await act(async () => window.dispatchEvent(new Event('offline')));
    expect(state()).toHaveTextContent('offline 1 idle');

    online = true;
    await act(async () => window.dispatchEvent(new Event('online')));
    expect(await screen.findByText('online 0 idle')).toBeInTheDocument();
    expect(cloud.orders.map((o) => o.inv_id)).toEqual([sale(1).offline_id]);
  });

  it('runs on the 45-second timer only while the browser has a network, and stops when unmounted', async () => {
    await saveOfflineOrder(sale(1));
    online = false;
    const { unmount } = render(
      <SyncProvider>
        <Probe />
      </SyncProvider>,
    );
    expect(await screen.findByText('offline 1 idle')).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTime(SYNC_INTERVAL_MS));
    expect(uploads()).toBe(0);

    online = true;
    await act(async () => vi.advanceTimersByTime(SYNC_INTERVAL_MS));
    expect(await screen.findByText('offline 0 idle')).toBeInTheDocument();
    expect(uploads()).toBe(1);

    await saveOfflineOrder(sale(2));
    unmount();
    await act(async () => vi.advanceTimersByTime(SYNC_INTERVAL_MS * 2));
    window.dispatchEvent(new Event('online'));
    expect(uploads()).toBe(1);
  });

  it('drops what a count reports after the provider is gone, even with no window left', async () => {
    let finish;
    const counted = new Promise((resolve) => {
      finish = resolve;
    });
    const later = () => counted.then(() => []);
    const store = {
      currentQueueOwner: () => ({ store_id: 3 }),
      getAuthToken: () => 'tok',
      getPendingOfflineMutations: later,
      getPendingOfflineOrders: later,
      getPendingOfflineDuePayments: later,
      getSyncNotices: later,
    };
    const rejections = [];
    const onRejection = (reason) => rejections.push(reason);
    process.on('unhandledRejection', onRejection);
    try {
      const { unmount } = render(
        <SyncProvider store={store}>
          <Probe />
        </SyncProvider>,
      );
      unmount();
      // As when a page's window is torn down before the device store answers.
      vi.stubGlobal('window', undefined);
      finish();
      await new Promise((resolve) => setTimeout(resolve, 20));
    } finally {
      vi.unstubAllGlobals();
      process.off('unhandledRejection', onRejection);
    }
    expect(rejections).toEqual([]);
  });
});
