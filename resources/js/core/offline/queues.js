// Queued work waiting for synchronisation: pending mutations (writes the local API emulator
// answered) and offline due payments. Both are written with strict durability so a queued
// write acknowledged to the user survives a crash.
import { dbOrNull, readAll, requireDb, strictWriteTransaction, transactionDone } from './db.js';
import { STORES } from './schema.js';

function newMutationId() {
  return `mut_${Date.now()}_${Math.random().toString(36).slice(2, 8)}`;
}

async function putDurably(db, storeName, record) {
  const transaction = strictWriteTransaction(db, storeName);
  transaction.objectStore(storeName).put(record);
  await transactionDone(transaction);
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

// Builds and stores a pending mutation; resolves with the record even when it could not be
// stored (the write itself has already been applied to the local caches).
export async function queueOfflineMutation({ id, method, url, data, localId } = {}) {
  const record = {
    id: id || newMutationId(),
    method: (method || 'post').toLowerCase(),
    url,
    data: data ?? {},
    localId: localId ?? null,
    created_at: new Date().toISOString(),
  };
  const db = await dbOrNull();
  if (!db) return record;
  try {
    await putDurably(db, STORES.pendingMutations, record);
  } catch (error) {
    console.error('Failed to queue offline mutation', error);
  }
  return record;
}

// Oldest first, the order in which they must be replayed.
export async function getPendingOfflineMutations() {
  const mutations = await readAll(STORES.pendingMutations);
  const time = (mutation) => Date.parse(mutation?.created_at) || 0;
  return mutations.sort((a, b) => time(a) - time(b));
}

// Rewrites a queued mutation in place (for example with its replay failures), keeping its place
// in the replay order; rejects when it is not stored.
export async function updateOfflineMutation(record) {
  const db = await requireDb();
  await putDurably(db, STORES.pendingMutations, record);
  return record;
}

export function removeOfflineMutation(id) {
  return deleteKey(STORES.pendingMutations, id);
}

// Stores a due payment record as given (it must carry `id`); rejects when it is not stored.
export async function saveOfflineDuePayment(record) {
  const db = await requireDb();
  await putDurably(db, STORES.offlineDuePayments, record);
  return record;
}

export function getPendingOfflineDuePayments() {
  return readAll(STORES.offlineDuePayments);
}

export function removeOfflineDuePayment(id) {
  return deleteKey(STORES.offlineDuePayments, id);
}
