// Relayed calls over a simulated shop line (stack.mjs; default 40 ms round trip, 20 Mbit/s):
// - a small call (GET /v1/auth/me) sent one after another through vesk-serve: its p50 against
//   1.2 × the round trip plus the cloud's own time for it (the same call straight to the cloud
//   over a kept HTTPS connection on loopback);
// - 1,000 queued writes replayed by the synchronisation run's own code, as it sends them,
//   against 1.5 × 1,000 round trips.
//
// Run by run.mjs, on the stack it started.
import http from 'node:http';
import axios from 'axios';
import { uploadQueuedWork } from '../../resources/js/core/sync/syncRun.js';
import { DEMO } from './stack.mjs';

export function percentile(samples, p) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function timeEach(count, call) {
  const samples = [];
  for (let i = 0; i < count; i += 1) {
    const start = performance.now();
    await call(i);
    samples.push(performance.now() - start);
  }
  return samples;
}

// The page's side: an HTTP client to vesk-serve on loopback, as the browser is.
function pageClient(serveUrl, token) {
  return axios.create({
    baseURL: `${serveUrl}/api`,
    httpAgent: new http.Agent({ keepAlive: true }),
    headers: { Accept: 'application/json', Authorization: `Bearer ${token}` },
    validateStatus: (status) => status < 500,
  });
}

// The replayed queue as the browser-side store would hand it to the run; the time of the last
// settled batch marks the end of the replay (the cache refresh after it is not part of this
// figure).
function queueOf(count) {
  const mutations = Array.from({ length: count }, (_, i) => ({
    id: `mut_bench_${i}`,
    method: 'post',
    url: '/v1/vendor/customers',
    data: {
      name: `Replayed customer ${i}`,
      phone: `90000${String(i).padStart(5, '0')}`,
      client_ref: `mut_bench_${i}`,
    },
    created_at: new Date(Date.now() + i).toISOString(),
  }));
  const store = {
    removed: 0,
    lastRemovedAt: 0,
    getPendingOfflineMutations: async () => mutations,
    getPendingOfflineOrders: async () => [],
    getPendingOfflineDuePayments: async () => [],
    settleSentWork: async ({ mutationIds }) => {
      store.removed += mutationIds.length;
      store.lastRemovedAt = performance.now();
    },
    updateOfflineMutation: async () => {},
    addSyncNotice: async () => {},
    // No stored catalogue revision: the refresh after the run takes the full lists.
    catalogueRevisionScope: () => null,
    cacheProducts: () => {},
    cacheCategories: () => {},
    cacheBrands: () => {},
    cacheCustomers: () => {},
  };
  return store;
}

// Prints the relay's figures; `calls` small calls, `writes` replayed writes.
export async function measureRelay(stack, { calls, writes }) {
  const { rttMs } = stack.profile;
  const token = await stack.direct.signIn(DEMO);
  const page = pageClient(stack.serveUrl, token);

  await timeEach(5, () => stack.direct.call('GET', '/v1/auth/me'));
  const cloudOwn = percentile(
    await timeEach(calls, () => stack.direct.call('GET', '/v1/auth/me')),
    50,
  );
  await page.get('/v1/auth/me'); // the first call may open the line's connection
  const before = await stack.lineStats();
  const relayed = await timeEach(calls, async () => {
    const { status } = await page.get('/v1/auth/me');
    if (status !== 200) throw new Error(`relayed call answered ${status}`);
  });
  const after = await stack.lineStats();
  const p50 = percentile(relayed, 50);
  const smallTarget = 1.2 * rttMs + cloudOwn;

  const store = queueOf(writes);
  const replayStart = performance.now();
  await uploadQueuedWork({
    client: page,
    store,
    work: {
      mutations: await store.getPendingOfflineMutations(),
      orders: [],
      heldOrders: [],
      payments: [],
      waiting: [],
    },
    lookup: () => undefined,
    stillSameSession: () => true,
    now: () => new Date(),
  });
  const replayMs = store.lastRemovedAt - replayStart;
  const replayTarget = 1.5 * writes * rttMs;

  console.log(`  cloud's own time for the small call (p50, direct): ${cloudOwn.toFixed(1)} ms`);
  console.log(
    `  relayed small call, ${calls} one after another: p50 ${p50.toFixed(1)} ms, p95 ${percentile(relayed, 95).toFixed(1)} ms` +
      ` (target < ${smallTarget.toFixed(1)} ms: ${p50 < smallTarget ? 'met' : 'missed'})`,
  );
  console.log(
    `    = ${(p50 / rttMs).toFixed(2)} round trips; ${after.connections - before.connections} connections opened over the line for them`,
  );
  console.log(
    `  ${writes} queued writes replayed: ${(replayMs / 1000).toFixed(2)} s, ${store.removed} taken by the cloud` +
      ` (target < ${(replayTarget / 1000).toFixed(1)} s: ${replayMs < replayTarget && store.removed === writes ? 'met' : 'missed'})`,
  );
}
