// One synchronisation run: sends this store's queued work to the cloud in a fixed order (pending
// mutations oldest first, offline orders in batches, due payments), then brings the cached
// catalogue up to date when anything went up (the changes since its revision, else the full
// lists).
//
// - Only the signed-in store's records made outside total-offline mode are sent, each with the
//   client reference it was recorded with, and with the cloud's ids for records made on the
//   device (idMapping.js).
// - The run talks to the cloud only. A call without an answer (a time-out, a 5xx, the relay's
//   offline answer, a 401) ends the run; everything not confirmed stays queued as it was. The
//   run also ends when the session changes under it (sign-out, another store, total-offline
//   mode, the network gone).
// - A write the cloud refuses (4xx) stays queued, marked refused, for a person to retry or
//   discard; automatic runs pass over it. Work that names a record whose create is still queued
//   waits, and so does a due payment while an earlier sale of its customer is still queued.
// - Confirmed writes leave the queues in batched transactions (settlement.js), settled before
//   the run ends.
import { API, recordOfPath } from '../api/apiPaths.js';
import { failureKind, firstErrorMessage } from '../api/cloudAnswers.js';
import { withClientRef } from '../api/clientRef.js';
import {
  cloudIdFromAnswer,
  createdRecord,
  mappedCustomerId,
  mappedMutation,
  mappedOrder,
  mutationReferences,
  orderReferences,
  referenceKey,
} from './idMapping.js';
import { uploadForm } from './queuedRecords.js';
import { sendInOrder } from './sendInOrder.js';
import { createSettlement } from './settlement.js';

// The most orders the cloud takes in one upload.
export const ORDERS_PER_UPLOAD = 200;
// Calls in flight at once; the browser's other two connections to the program stay free for the
// pages.
export const MUTATIONS_IN_FLIGHT = 4;
// Longer than the relay's own limit (25 s), whose offline answer then arrives first.
export const SYNC_CALL_TIME_LIMIT_MS = 30000;

const REFRESHED_COLLECTIONS = [
  { path: API.products, key: 'products', cache: 'cacheProducts' },
  { path: API.categories, key: 'categories', cache: 'cacheCategories' },
  { path: API.brands, key: 'brands', cache: 'cacheBrands' },
  { path: API.customers, key: 'customers', cache: 'cacheCustomers' },
];

// Ends the run: the call got no answer, or the session it was started for is gone.
class RunStopped extends Error {
  constructor(reason) {
    super(reason);
    this.name = 'RunStopped';
  }
}

function refusalOf(body, status, now) {
  return {
    status,
    message: firstErrorMessage(body, 'The cloud refused this.'),
    errors: body?.errors ?? null,
    at: now.toISOString(),
  };
}

// A call to the cloud: resolves with the answer body of a 2xx answer whose status is not
// "error", resolves with {refused} for a refusal, and throws RunStopped otherwise.
async function cloudCall(context, request) {
  if (!context.stillSameSession()) throw new RunStopped('The session changed during the run.');
  let response;
  try {
    response = await context.client.request({
      ...request,
      cloudOnly: true,
      timeout: SYNC_CALL_TIME_LIMIT_MS,
    });
  } catch (error) {
    if (failureKind(error) === 'refused')
      return { refused: refusalOf(error.response.data, error.response.status, context.now()) };
    throw new RunStopped(firstErrorMessage(error?.response?.data, error?.message || 'No answer'));
  }
  if (response.data?.status === 'error')
    return { refused: refusalOf(response.data, response.status, context.now()) };
  return { body: response.data };
}

async function markRefused(save, record, refused) {
  try {
    await save({ ...record, refused, attempts: (Number(record.attempts) || 0) + 1 });
  } catch (error) {
    console.error('A refusal could not be noted:', error);
  }
}

// Sends one queued mutation; resolves true when the cloud took it, false when it refused it.
async function replayOne(context, mutation) {
  const { store, waiting } = context;
  const request = mappedMutation(mutation, context.lookup);
  const { body, refused } = await cloudCall(context, {
    ...request,
    data: withClientRef(request.data, mutation.id),
  });
  if (refused) {
    console.error('Failed to replay offline mutation:', mutation.url, refused.message);
    await markRefused(store.updateOfflineMutation, mutation, refused);
    return false;
  }
  const created = createdRecord(mutation);
  let mapping = null;
  if (created) {
    const cloudId = cloudIdFromAnswer(created.collection, body);
    if (cloudId !== undefined) {
      mapping = { ...created, cloudId };
      context.learn(created.collection, created.localId, cloudId);
    }
    waiting.delete(referenceKey(created.collection, created.localId));
  }
  context.settlement.mutation(mutation.id, mapping);
  return true;
}

// Cash drawer entries: a deposit only adds to the drawer, so deposits go side by side; a
// withdrawal waits for every entry before it and holds back every entry after it.
const DRAWER = 'drawer';

function isCashEntry(mutation) {
  return mutation.method === 'post' && mutation.url === API.transactions;
}

// The store's settings, gateway and WhatsApp settings all change the one store record.
const isStoreWrite = (mutation) =>
  [API.store, API.settings].some((path) => String(mutation.url).startsWith(path));

// What a mutation changes (the record it creates or names, else its path) and what it builds on
// (the records it names).
function mutationClaims(mutation) {
  const reads = mutationReferences(mutation);
  if (isCashEntry(mutation)) {
    return mutation.data?.type === 'in'
      ? { writes: [], reads: [...reads, DRAWER] }
      : { writes: [DRAWER], reads };
  }
  if (isStoreWrite(mutation)) return { writes: ['store'], reads };
  const created = createdRecord(mutation);
  const record = recordOfPath(mutation.url);
  let writes = `path:${mutation.url}`;
  if (created) writes = referenceKey(created.collection, created.localId);
  else if (record && record.id !== null) writes = referenceKey(record.collection, record.id);
  return { writes: [writes], reads };
}

// Oldest first, up to MUTATIONS_IN_FLIGHT at once, writes of one record in the order they were
// made (sendInOrder.js). A mutation that names a record whose create was refused or is not sent
// by this run waits for it. When a call ends the run, no new call starts and the ones in flight
// finish.
async function replayMutations(context, mutations) {
  let sent = 0;
  await sendInOrder(mutations, {
    claimsOf: mutationClaims,
    ready: (mutation) => !mutationReferences(mutation).some((key) => context.waiting.has(key)),
    send: async (mutation) => {
      if (await replayOne(context, mutation)) sent += 1;
    },
    limit: MUTATIONS_IN_FLIGHT,
  });
  return sent;
}

async function noteRenumbered(store, order, storedNumber) {
  try {
    await store.addSyncNotice({
      id: `renumbered:${order.offline_id}`,
      kind: 'renumbered',
      sent_inv_id: order.inv_id,
      stored_inv_id: storedNumber,
    });
  } catch (error) {
    console.error('Sale number notice could not be kept:', error);
  }
}

async function uploadBatch(context, batch) {
  const { store } = context;
  const orders = batch.map((order) => uploadForm(mappedOrder(order, context.lookup)));
  const { body, refused } = await cloudCall(context, {
    method: 'post',
    url: API.syncOffline,
    data: { orders },
  });
  if (refused) {
    for (const order of batch) await markRefused(store.saveOfflineOrder, order, refused);
    context.unsentOrders.push(...batch);
    return 0;
  }
  const byId = new Map(batch.map((order) => [order.offline_id, order]));
  const confirmed = [];
  for (const entry of Array.isArray(body.synced) ? body.synced : []) {
    const order = byId.get(entry?.offline_id);
    if (!order) continue;
    if (entry.inv_id && entry.inv_id !== order.inv_id)
      await noteRenumbered(store, order, entry.inv_id);
    confirmed.push(order.offline_id);
    byId.delete(order.offline_id);
  }
  await store.removeOfflineOrders(confirmed);
  for (const entry of Array.isArray(body.failed) ? body.failed : []) {
    const order = byId.get(entry?.offline_id);
    if (!order) continue;
    await markRefused(store.saveOfflineOrder, order, refusalOf(entry, 422, context.now()));
  }
  // Refused orders and orders the answer does not name stay queued.
  context.unsentOrders.push(...byId.values());
  return confirmed.length;
}

async function uploadOrders(context, orders) {
  const ready = [];
  for (const order of orders) {
    if (orderReferences(order).some((key) => context.waiting.has(key)))
      context.unsentOrders.push(order);
    else ready.push(order);
  }
  let sent = 0;
  for (let at = 0; at < ready.length; at += ORDERS_PER_UPLOAD) {
    sent += await uploadBatch(context, ready.slice(at, at + ORDERS_PER_UPLOAD));
  }
  return sent;
}

// A due payment waits while its customer's create is queued, or while a sale of its customer
// recorded before it is still queued: the payment must not reach the cloud before the due.
function paymentWaits(context, payment) {
  if (context.waiting.has(referenceKey('customers', payment.customer_id))) return true;
  const customer = String(mappedCustomerId(payment.customer_id, context.lookup));
  const paidAt = Date.parse(payment.created_at) || 0;
  return context.unsentOrders.some(
    (order) =>
      String(mappedCustomerId(order.customer_id, context.lookup)) === customer &&
      (Date.parse(order.created_at) || 0) <= paidAt,
  );
}

async function sendDuePayment(context, payment) {
  const customerId = mappedCustomerId(payment.customer_id, context.lookup);
  const { refused } = await cloudCall(context, {
    method: 'post',
    url: API.collectDue(customerId),
    data: withClientRef(
      {
        amount: payment.amount,
        payment_method: payment.payment_method || 'Cash',
        note: payment.note ?? '',
      },
      // The reference made when the payment was recorded: the cloud applies it once, also
      // when the page's own online call reached it and only its answer was lost.
      payment.client_ref || payment.id,
    ),
  });
  if (refused) {
    console.error('Failed to sync offline due payment:', refused.message);
    await markRefused(context.store.saveOfflineDuePayment, payment, refused);
    return false;
  }
  context.settlement.payment(payment.id);
  return true;
}

// Due payments go side by side: each lowers its customer's due (never below nothing) and adds
// to the drawer, which gives the same books in any order.
async function sendDuePayments(context, payments) {
  let sent = 0;
  await sendInOrder(payments, {
    claimsOf: (payment) => ({
      writes: [],
      reads: [referenceKey('customers', payment.customer_id)],
    }),
    ready: (payment) => !paymentWaits(context, payment),
    send: async (payment) => {
      if (await sendDuePayment(context, payment)) sent += 1;
    },
    limit: MUTATIONS_IN_FLIGHT,
  });
  return sent;
}

// The caches follow the cloud through its change feed from the stored revision: a few records
// over the line instead of the whole catalogue. Records this device made and the cloud took
// under ids of its own leave the caches with the change set; the cloud's copies come in it.
// False when the caches could not be brought up to date so (no revision, the cloud asks for a
// full load, no answer, the device database failed, or another window moved the caches on).
async function refreshFromChanges({ client, store }) {
  const scope = store.catalogueRevisionScope();
  const since = scope ? await store.getCatalogueRevision(scope) : null;
  if (since === null) return false;
  const answer = await client
    .get(API.catalogueChanges(since), { cloudOnly: true, timeout: SYNC_CALL_TIME_LIMIT_MS })
    .catch(() => null);
  const changes = store.readChangeSet(answer?.data);
  if (!changes) return false;
  const replaced = await store.getReplacedLocalIds().catch(() => null);
  if (!replaced) return false;
  for (const [kind, ids] of Object.entries(replaced)) changes[kind]?.deleted.push(...ids);
  return (await store.applyCatalogueChanges(changes, { scope, since })) !== null;
}

// A replacing cache write keeps what queued writes still change, and ignores an answer that is
// not a list; a failed list call leaves its cache as it was.
async function refreshFullLists(context) {
  const answers = await Promise.allSettled(
    REFRESHED_COLLECTIONS.map(({ path }) =>
      context.client.get(path, { cloudOnly: true, timeout: SYNC_CALL_TIME_LIMIT_MS }),
    ),
  );
  answers.forEach((settled, i) => {
    const { key, cache } = REFRESHED_COLLECTIONS[i];
    if (settled.status === 'rejected') {
      console.warn('Post-sync cache refresh warning:', settled.reason);
      return;
    }
    const list = settled.value?.data?.[key];
    if (Array.isArray(list)) context.store[cache](list, true);
  });
}

// Runs one pass over the queues given by `work` ({mutations, orders, payments, waiting}: the
// records this session may send now, oldest first, and the reference keys of records whose
// create is still queued). Resolves with {sent, stopped}: `stopped` holds the reason when the
// run ended early.
export async function uploadQueuedWork({ client, store, work, lookup, stillSameSession, now }) {
  const learned = new Map();
  const context = {
    client,
    store,
    now,
    stillSameSession,
    waiting: new Set(work.waiting),
    unsentOrders: [...work.heldOrders],
    settlement: createSettlement(store),
    lookup: (collection, id) => learned.get(referenceKey(collection, id)) ?? lookup(collection, id),
    learn: (collection, id, cloudId) => learned.set(referenceKey(collection, id), cloudId),
  };
  let sent = 0;
  try {
    sent += await replayMutations(context, work.mutations);
    sent += await uploadOrders(context, work.orders);
    sent += await sendDuePayments(context, work.payments);
  } catch (error) {
    if (!(error instanceof RunStopped)) throw error;
    return { sent, stopped: error.message };
  } finally {
    await context.settlement.flush();
  }
  if (sent > 0 && !(await refreshFromChanges(context))) await refreshFullLists(context);
  return { sent, stopped: null };
}
