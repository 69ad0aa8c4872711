// The synchronisation runner of a page: starts runs (one at a time across windows, a trigger
// during a run giving one more run), keeps the sync control's figures, and carries out what a
// person decides about queued work (retry, discard, import). `store` is the device store module
// (offlineStore.js); `report` receives partial state updates.
import { selectWork, queueSummary } from './queuedRecords.js';
import { createExclusive, createRunLoop } from './runLock.js';
import { uploadQueuedWork } from './syncRun.js';

const SYNC_LOCK_NAME = 'vesk-sync-run';

function errorMessage(error) {
  return error?.response?.data?.message || error?.message || String(error);
}

function sameSession(a, b) {
  return a.token === b.token && a.store_id === b.store_id && a.total_offline === b.total_offline;
}

export function createSyncRunner({
  client,
  store,
  report = () => {},
  now = () => new Date(),
  locks,
}) {
  const session = () => ({ ...store.currentQueueOwner(), token: store.getAuthToken() });

  async function readQueues() {
    const [mutations, orders, payments, notices] = await Promise.all([
      store.getPendingOfflineMutations(),
      store.getPendingOfflineOrders(),
      store.getPendingOfflineDuePayments(),
      store.getSyncNotices(),
    ]);
    return { mutations, orders, payments, notices };
  }

  async function refreshPendingCount() {
    let summary;
    try {
      const current = session();
      summary = queueSummary(await readQueues(), current.token ? current : null);
    } catch {
      summary = { waiting: 0, attention: 0, importable: null, oldestUnsentAt: null };
    }
    report({
      pendingOrdersCount: summary.waiting,
      attentionCount: summary.attention,
      importable: summary.importable,
      oldestUnsentAt: summary.oldestUnsentAt,
    });
    return summary.waiting;
  }

  // One run; resolves with {synced} after a complete run, else with nothing.
  async function run() {
    const started = session();
    // The total-offline operator's work never leaves the device. Signed out, there is nobody to
    // send as: the calls would only be refused.
    if (started.total_offline || !started.token || !navigator.onLine) return undefined;
    report({ isSyncing: true });
    try {
      const work = selectWork(
        await readQueues(),
        started,
        now().getTime(),
        store.getCheckoutTimeLimitMs(),
      );
      const { sent, stopped } = await uploadQueuedWork({
        client,
        store,
        work,
        lookup: await store.getIdMappings(),
        stillSameSession: () => navigator.onLine && sameSession(started, session()),
        now,
      });
      await refreshPendingCount();
      if (stopped) {
        report({ lastSyncStatus: { success: false, error: stopped, count: sent, time: now() } });
        return undefined;
      }
      report({ lastSyncStatus: { success: true, count: sent, time: now() } });
      return { synced: sent };
    } catch (error) {
      console.error('Offline orders sync error:', error);
      report({ lastSyncStatus: { success: false, error: errorMessage(error), time: now() } });
      return undefined;
    } finally {
      report({ isSyncing: false });
    }
  }

  const syncNow = createRunLoop(run, createExclusive(SYNC_LOCK_NAME, { locks }));

  return { syncNow, refreshPendingCount, readQueues, session };
}
