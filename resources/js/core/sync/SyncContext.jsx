// Synchronisation context: follows the browser's connectivity, counts the work waiting on this
// device, and pushes it to the cloud when the network is back and every 45 seconds.
import { createContext, useContext, useEffect, useMemo, useState } from 'react';
import apiClient from '../api/apiClient.js';
import { loadOnce } from '../loadOnce.js';
import { loadOfflineStore } from '../offline/onDemand.js';
import { createSyncRunner } from './syncRun.js';

export const SYNC_INTERVAL_MS = 45000;

const SyncContext = createContext(null);

// A runner over the device store whose code loads with the first call, so the first screen does
// not wait for the database code. Like the runner's own calls, these never reject: a store that
// cannot load means nothing to count and nothing to send yet.
function runnerOverDeviceStore(options) {
  const runner = loadOnce(async () =>
    createSyncRunner({ ...options, store: await loadOfflineStore() }),
  );
  const call = (name) => () =>
    runner().then(
      (loaded) => loaded[name](),
      (error) => console.warn('Offline store could not load:', error),
    );
  return { syncNow: call('syncNow'), refreshPendingCount: call('refreshPendingCount') };
}

export function SyncProvider({ children, client = apiClient, store }) {
  const [state, setState] = useState(() => ({
    isOnline: navigator.onLine,
    pendingOrdersCount: 0,
    isSyncing: false,
    lastSyncStatus: null,
    completedRuns: 0,
  }));
  const [runner] = useState(() => {
    const report = (changes) =>
      setState((s) => {
        const sent = changes.lastSyncStatus?.success && changes.lastSyncStatus.count > 0;
        return { ...s, ...changes, completedRuns: s.completedRuns + (sent ? 1 : 0) };
      });
    return store
      ? createSyncRunner({ client, store, report })
      : runnerOverDeviceStore({ client, report });
  });

  useEffect(() => {
    runner.refreshPendingCount();
    const goOnline = () => {
      setState((s) => ({ ...s, isOnline: true }));
      runner.syncNow();
    };
    const goOffline = () => setState((s) => ({ ...s, isOnline: false }));
    const tick = () => {
      runner.refreshPendingCount();
      if (navigator.onLine) runner.syncNow();
    };
    window.addEventListener('online', goOnline);
    window.addEventListener('offline', goOffline);
    const timer = setInterval(tick, SYNC_INTERVAL_MS);
    return () => {
      window.removeEventListener('online', goOnline);
      window.removeEventListener('offline', goOffline);
      clearInterval(timer);
    };
  }, [runner]);

  const value = useMemo(
    () => ({ ...state, syncNow: runner.syncNow, refreshPendingCount: runner.refreshPendingCount }),
    [state, runner],
  );
  return <SyncContext.Provider value={value}>{children}</SyncContext.Provider>;
}

// How many synchronisation runs have sent something since the page loaded (0 outside a
// provider): lists that depend on the cloud load again when it changes.
export function useSyncRuns() {
  return useContext(SyncContext)?.completedRuns ?? 0;
}

export function useSync() {
  const value = useContext(SyncContext);
  if (!value) throw new Error('useSync must be used inside SyncProvider');
  return value;
}
