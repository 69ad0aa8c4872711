// Queued work waiting for synchronisation: pending mutations (writes the local API emulator
// answered) and offline due payments. Each carries the client reference made when it was first
// recorded and its owner (queueOwner.js), and is written with strict durability, so a queued
// write acknowledged to the user survives a crash. Saves reject when nothing was stored: no
// caller may report a write as kept when it was not.
import { isClientRef, newClientRef, withoutClientRef } from '../api/clientRef.js';
import { dbOrNull, readAll, requireDb, strictWriteTransaction, transactionDone } from './db.js';
import { withOwner } from './queueOwner.js';
import { STORES } from './schema.js';

let lastQueueStamp = 0;

// Milliseconds since the epoch, strictly increasing within the page, so two writes queued in one
// millisecond keep the order in which they were made.
function nextQueueStamp() {
  lastQueueStamp = Math.max(Date.now(), lastQueueStamp + 1);
  return lastQueueStamp;
}

export async function putDurably(storeName, record) {
  const db = await requireDb();
  const transaction = strictWriteTransaction(db, storeName);
  transaction.objectStore(storeName).put(record);
  await transactionDone(transaction);
  return record;
}

async function deleteKey(storeName, key) {
  const db = await dbOrNull();
  if (!db) return;
  try {
    const transaction = db.transaction(storeName, 'readwrite');
    transaction.objectStore(storeName).delete(key);
    await transactionDone(transaction);
  } catch {
    // The entry stays queued and is retried by the next synchronisation run.
  }
}

// A pending mutation record; its id is the write's client reference: the given one (the page's,
// when a page fall-back hands its request to the emulator) or a new "mut_" id.
export function buildPendingMutation({ id, method, url, data, localId } = {}) {
  const stamp = nextQueueStamp();
  return withOwner({
    id: isClientRef(id) ? id : newClientRef('mut_', stamp),
    method: (method || 'post').toLowerCase(),
    url,
    data: withoutClientRef(data ?? {}),
    localId: localId ?? null,
    created_at: new Date(stamp).toISOString(),
    queued_at: stamp,
  });
}

// Builds and stores a pending mutation; resolves with the stored record.
export async function queueOfflineMutation(fields) {
  return putDurably(STORES.pendingMutations, buildPendingMutation(fields));
}

function queueOrder(record) {
  return Number(record?.queued_at) || Date.parse(record?.created_at) || 0;
}

// Oldest first, the order in which they must be replayed.
export async function getPendingOfflineMutations() {
  const mutations = await readAll(STORES.pendingMutations);
  return mutations.sort((a, b) => queueOrder(a) - queueOrder(b));
}

// Rewrites a queued mutation in place (for example with its refusal), keeping its place in the
// replay order; rejects when it is not stored.
export function updateOfflineMutation(record) {
  return putDurably(STORES.pendingMutations, record);
}

export function removeOfflineMutation(id) {
  return deleteKey(STORES.pendingMutations, id);
}

// An offline due payment record: "DUE-" id, the client reference it is sent with (the given
// one, else its id), and its owner.
export function buildDuePayment({ client_ref: ref, ...fields }) {
  const stamp = nextQueueStamp();
  const id = newClientRef('DUE-', stamp);
  return withOwner({
    created_at: new Date(stamp).toISOString(),
    ...fields,
    id,
    client_ref: isClientRef(ref) ? ref : id,
    queued_at: stamp,
  });
}

// Stores a due payment record as given (it must carry `id`); rejects when it is not stored.
export function saveOfflineDuePayment(record) {
  return putDurably(STORES.offlineDuePayments, withOwner(record));
}

export async function getPendingOfflineDuePayments() {
  const payments = await readAll(STORES.offlineDuePayments);
  return payments.sort((a, b) => queueOrder(a) - queueOrder(b));
}

export function removeOfflineDuePayment(id) {
  return deleteKey(STORES.offlineDuePayments, id);
}
