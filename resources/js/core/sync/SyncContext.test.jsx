import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveOfflineOrder } from '../offline/offlineStore.js';
import { useFreshDatabase } from '../offline/testing/freshDatabase.js';
import { SyncProvider, SYNC_INTERVAL_MS, useSync } from './SyncContext.jsx';

vi.mock('../api/apiClient.js', () => ({ default: {} }));

function Probe() {
  const { isOnline, pendingOrdersCount, isSyncing } = useSync();
  return (
    <p data-testid="state">{`${isOnline ? 'online' : 'offline'} ${pendingOrdersCount} ${isSyncing ? 'syncing' : 'idle'}`}</p>
  );
}

function fakeStore(orders) {
  return {
    getAuthUser: () => null,
    getAuthToken: () => 'tok',
    getPendingOfflineOrders: async () => orders.slice(),
    getPendingOfflineDuePayments: async () => [],
    getPendingOfflineMutations: async () => [],
    removeOfflineOrder: async (key) =>
      orders.splice(
        orders.findIndex((o) => o.offline_id === key),
        1,
      ),
  };
}

describe('SyncProvider', () => {
  let online;
  beforeEach(() => {
    online = true;
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online);
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  const mount = (orders, post) => {
    const client = { post: vi.fn(post), get: vi.fn(async () => ({ data: {} })) };
    const view = render(
      <SyncProvider client={client} store={fakeStore(orders)}>
        <Probe />
      </SyncProvider>,
    );
    return { client, ...view };
  };
  const acceptAll = async (_url, { orders }) => ({
    data: { status: 'success', synced: orders.map((o) => ({ offline_id: o.offline_id })) },
  });

  it('counts at mount without uploading, and uploads when the network returns', async () => {
    const { client } = mount([{ offline_id: 'OFF-1' }], acceptAll);
    await act(async () => {});
    expect(screen.getByTestId('state')).toHaveTextContent('online 1 idle');
    expect(client.post).not.toHaveBeenCalled();

    online = false;
    await act(async () => window.dispatchEvent(new Event('offline')));
    expect(screen.getByTestId('state')).toHaveTextContent('offline 1 idle');

    online = true;
    await act(async () => window.dispatchEvent(new Event('online')));
    expect(client.post).toHaveBeenCalledWith('/v1/vendor/pos/sync-offline', {
      orders: [{ offline_id: 'OFF-1' }],
    });
    expect(screen.getByTestId('state')).toHaveTextContent('online 0 idle');
  });

  it('runs on the 45-second timer only while the browser has a network, and stops when unmounted', async () => {
    const orders = [{ offline_id: 'OFF-1' }];
    online = false;
    const { client, unmount } = mount(orders, acceptAll);
    await act(async () => vi.advanceTimersByTime(SYNC_INTERVAL_MS));
    expect(client.post).not.toHaveBeenCalled();

    online = true;
    await act(async () => vi.advanceTimersByTime(SYNC_INTERVAL_MS));
    expect(client.post).toHaveBeenCalledTimes(1);

    orders.push({ offline_id: 'OFF-2' });
    unmount();
    await act(async () => vi.advanceTimersByTime(SYNC_INTERVAL_MS * 2));
    window.dispatchEvent(new Event('online'));
    expect(client.post).toHaveBeenCalledTimes(1);
  });

  it('without a store of its own, counts the work waiting in the device database', async () => {
    vi.useRealTimers();
    useFreshDatabase();
    await saveOfflineOrder({ offline_id: 'OFF-7', items: [] });
    render(
      <SyncProvider client={{}}>
        <Probe />
      </SyncProvider>,
    );
    expect(await screen.findByText('online 1 idle')).toBeInTheDocument();
  });
});
