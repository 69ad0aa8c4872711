// One synchronisation run: replays queued work to the cloud in a fixed order (pending mutations,
// offline orders, due payments) and refreshes the cached catalogue when anything went up.
// Plain module so it can be tested against a fake client and a fake store.

const REFRESHED_COLLECTIONS = [
  { path: '/v1/vendor/products', key: 'products', cache: 'cacheProducts' },
  { path: '/v1/vendor/categories', key: 'categories', cache: 'cacheCategories' },
  { path: '/v1/vendor/brands', key: 'brands', cache: 'cacheBrands' },
  { path: '/v1/vendor/customers', key: 'customers', cache: 'cacheCustomers' },
];

export function errorMessage(error) {
  return error?.response?.data?.message || error?.message || String(error);
}

// The failure facts kept on a refused mutation, so a page can show what is stuck and why.
export function withReplayFailure(mutation, error, now = new Date()) {
  return {
    ...mutation,
    attempts: (Number(mutation.attempts) || 0) + 1,
    last_error: errorMessage(error),
    last_status: error?.response?.status ?? null,
    last_attempt_at: now.toISOString(),
  };
}

async function replayMutations(client, store, mutations) {
  let sent = 0;
  for (const mutation of mutations) {
    try {
      const answer = await client.request({
        method: mutation.method,
        url: mutation.url,
        data: mutation.data,
      });
      if (answer?.data?.status === 'error')
        throw Object.assign(new Error(answer.data.message || 'Refused'), { response: answer });
      await store.removeOfflineMutation(mutation.id);
      sent += 1;
    } catch (error) {
      console.error('Failed to replay offline mutation:', mutation.url, error);
      await noteMutationFailure(store, withReplayFailure(mutation, error));
    }
  }
  return sent;
}

async function noteMutationFailure(store, record) {
  try {
    await store.updateOfflineMutation(record);
  } catch {
    // The mutation itself stays queued; only its failure note is lost.
  }
}

// Uploads every waiting order in one request; throws when the upload fails, which ends the run.
async function uploadOrders(client, store, orders) {
  if (orders.length === 0) return 0;
  const { data } = await client.post('/v1/vendor/pos/sync-offline', { orders });
  if (data?.status !== 'success' || !Array.isArray(data.synced)) return 0;
  for (const entry of data.synced) {
    const keys = new Set(
      [entry?.offline_id, entry?.inv_id].filter((k) => k !== undefined && k !== null && k !== ''),
    );
    for (const key of keys) await store.removeOfflineOrder(key);
  }
  return data.synced.length;
}

async function sendDuePayments(client, store, payments) {
  let sent = 0;
  for (const payment of payments) {
    try {
      await client.post(
        `/v1/vendor/customers/${encodeURIComponent(payment.customer_id)}/collect-due`,
        {
          amount: payment.amount,
          payment_method: payment.payment_method || 'Cash',
          note: payment.note ?? '',
          // The reference made when the payment was recorded: the cloud applies it once, also
          // when the page's own online call reached it and only its answer was lost.
          client_ref: payment.client_ref ?? payment.id,
        },
      );
      await store.removeOfflineDuePayment(payment.id);
      sent += 1;
    } catch (error) {
      console.error('Failed to sync offline due payment:', error);
    }
  }
  return sent;
}

async function refreshCaches(client, store) {
  const answers = await Promise.allSettled(REFRESHED_COLLECTIONS.map((c) => client.get(c.path)));
  answers.forEach((answer, i) => {
    const { key, cache } = REFRESHED_COLLECTIONS[i];
    if (answer.status === 'rejected') {
      console.warn('Post-sync cache refresh warning:', answer.reason);
      return;
    }
    const list = answer.value?.data?.[key];
    if (Array.isArray(list)) store[cache](list, true);
  });
}

// Runs steps 3 to 7 of a run and resolves with the number of records the cloud took.
export async function uploadQueuedWork(client, store) {
  const [mutations, orders, payments] = await Promise.all([
    store.getPendingOfflineMutations(),
    store.getPendingOfflineOrders(),
    store.getPendingOfflineDuePayments(),
  ]);
  let count = await replayMutations(client, store, mutations);
  count += await uploadOrders(client, store, orders);
  count += await sendDuePayments(client, store, payments);
  if (count > 0) {
    try {
      await refreshCaches(client, store);
    } catch (error) {
      console.warn('Post-sync cache refresh warning:', error);
    }
  }
  return count;
}

export async function countPendingWork(store) {
  try {
    const queues = await Promise.all([
      store.getPendingOfflineOrders(),
      store.getPendingOfflineDuePayments(),
      store.getPendingOfflineMutations(),
    ]);
    return queues.reduce((sum, list) => sum + (Array.isArray(list) ? list.length : 0), 0);
  } catch {
    return 0;
  }
}

// A run guard and status keeper around uploadQueuedWork. `report` receives partial state
// updates: isSyncing, lastSyncStatus, pendingOrdersCount.
export function createSyncRunner({ client, store, report = () => {}, now = () => new Date() }) {
  let inProgress = false;

  async function refreshPendingCount() {
    const pendingOrdersCount = await countPendingWork(store);
    report({ pendingOrdersCount });
    return pendingOrdersCount;
  }

  async function syncNow() {
    // The total-offline operator's work never leaves the device. Signed out, there is nobody to
    // upload as: the calls would only be refused, and a refusal sends the page to the sign-in.
    if (store.getAuthUser()?.isOfflineMode || !store.getAuthToken()) return undefined;
    if (!navigator.onLine || inProgress) return undefined;
    inProgress = true;
    report({ isSyncing: true });
    try {
      const count = await uploadQueuedWork(client, store);
      await refreshPendingCount();
      report({ lastSyncStatus: { success: true, count, time: now() } });
      return { synced: count };
    } catch (error) {
      console.error('Offline orders sync error:', error);
      report({ lastSyncStatus: { success: false, error: errorMessage(error), time: now() } });
      return undefined;
    } finally {
      inProgress = false;
      report({ isSyncing: false });
    }
  }

  return { syncNow, refreshPendingCount };
}
