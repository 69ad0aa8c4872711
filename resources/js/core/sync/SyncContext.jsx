// Synchronisation context: follows the browser's connectivity, counts the work waiting on this
// device, pushes it to the cloud when the network is back and every 45 seconds, and carries out
// what a person decides about work that needs them.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
} from 'react';
import apiClient from '../api/apiClient.js';
import { loadOnce } from '../loadOnce.js';
import { loadOfflineStore } from '../offline/onDemand.js';
import { attentionItems, discardItem, importOfflineWork, retryItem } from './attention.js';
import { createSyncRunner } from './syncRunner.js';

export const SYNC_INTERVAL_MS = 45000;

const SyncContext = createContext(null);

const NOTHING_LOADED = () => Promise.reject(new Error('The offline store could not load.'));

// A runner over the device store whose code loads with the first call, so the first screen does
// not wait for the database code. Counting and running never reject: a store that cannot load
// means nothing to count and nothing to send yet.
function lazyRunner(options, givenStore) {
  const loaded = loadOnce(async () => {
    const store = givenStore ?? (await loadOfflineStore());
    return { store, runner: createSyncRunner({ ...options, store }) };
  });
  const quietly = (name) => () =>
    loaded().then(
      ({ runner }) => runner[name](),
      (error) => console.warn('Offline store could not load:', error),
    );
  return {
    syncNow: quietly('syncNow'),
    refreshPendingCount: quietly('refreshPendingCount'),
    loaded: () => loaded().catch(NOTHING_LOADED),
  };
}

export function SyncProvider({ children, client = apiClient, store }) {
  const [state, setState] = useState(() => ({
    isOnline: navigator.onLine,
    pendingOrdersCount: 0,
    attentionCount: 0,
    importable: null,
    oldestUnsentAt: null,
    isSyncing: false,
    lastSyncStatus: null,
    completedRuns: 0,
  }));
  // Counts and runs started while mounted may finish after the provider is gone (a sign-out, a
  // closed page): what they report then has nobody to show it to and is dropped.
  const mounted = useRef(false);
  const [runner] = useState(() => {
    const report = (changes) => {
      if (!mounted.current) return;
      setState((s) => {
        const sent = changes.lastSyncStatus?.count > 0;
        return { ...s, ...changes, completedRuns: s.completedRuns + (sent ? 1 : 0) };
      });
    };
    return lazyRunner({ client, report }, store);
  });

  useEffect(() => {
    mounted.current = true;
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
      mounted.current = false;
      window.removeEventListener('online', goOnline);
      window.removeEventListener('offline', goOffline);
      clearInterval(timer);
    };
  }, [runner]);

  // The decisions of the attention dialog. Each recounts; a retry or an import also starts a run.
  const decide = useCallback(
    (act, { thenSync = false } = {}) =>
      async (...args) => {
        const { store: deviceStore, runner: loadedRunner } = await runner.loaded();
        const result = await act(deviceStore, loadedRunner, ...args);
        await runner.refreshPendingCount();
        if (thenSync) runner.syncNow();
        return result;
      },
    [runner],
  );

  const actions = useMemo(
    () => ({
      loadAttention: decide(async (_store, loaded) =>
        attentionItems(await loaded.readQueues(), loaded.session()),
      ),
      retry: decide((deviceStore, _loaded, item) => retryItem(deviceStore, item), {
        thenSync: true,
      }),
      discard: decide((deviceStore, _loaded, item) => discardItem(deviceStore, item)),
      importOfflineWork: decide(
        async (deviceStore, loaded) =>
          importOfflineWork(deviceStore, await loaded.readQueues(), loaded.session()),
        { thenSync: true },
      ),
    }),
    [decide],
  );

  const value = useMemo(
    () => ({
      ...state,
      ...actions,
      syncNow: runner.syncNow,
      refreshPendingCount: runner.refreshPendingCount,
    }),
    [state, actions, runner],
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
