// What synchronisation keeps beside the queues: the cloud id of each record made on this device
// (so later queued work names the record as the cloud knows it), and notices a person should see
// about work already sent (a sale the cloud stored under another number).
import { readAll, requireDb, strictWriteTransaction, transactionDone } from './db.js';
import { cachedRecordIn } from './masterData.js';
import { putDurably } from './queues.js';
import { STORES } from './schema.js';

const mapKey = (collection, localId) => `${collection}:${String(localId)}`;

// Takes the work the cloud confirmed off the queues in one transaction: the sent pending
// mutations and due payments, with the cloud id of each record a sent create made
// ({collection, localId, cloudId}). A create and its record's cloud id are written together, so
// a create never leaves the queue while its record's cloud id is unknown. Durable, as the cloud
// id must outlive a reload. Rejects when the transaction fails: everything stays queued and a
// later run sends it again under its reference, which the cloud answers without applying it
// twice.
export async function settleSentWork({ mutationIds = [], paymentIds = [], idMappings = [] }) {
  if (mutationIds.length + paymentIds.length + idMappings.length === 0) return;
  const db = await requireDb();
  const stores = [STORES.pendingMutations, STORES.offlineDuePayments, STORES.idMap];
  const transaction = strictWriteTransaction(db, stores);
  const idMap = transaction.objectStore(STORES.idMap);
  for (const { collection, localId, cloudId } of idMappings) {
    idMap.put({
      key: mapKey(collection, localId),
      collection,
      local_id: String(localId),
      cloud_id: cloudId,
    });
  }
  const mutations = transaction.objectStore(STORES.pendingMutations);
  for (const id of mutationIds) mutations.delete(id);
  const payments = transaction.objectStore(STORES.offlineDuePayments);
  for (const id of paymentIds) payments.delete(id);
  await transactionDone(transaction);
}

// Looks up the cloud id of a device id: `lookup(collection, id)` gives the cloud id or undefined.
export async function getIdMappings() {
  const byKey = new Map((await readAll(STORES.idMap)).map((entry) => [entry.key, entry.cloud_id]));
  return (collection, localId) => byKey.get(mapKey(collection, localId));
}

const CACHED_COLLECTIONS = new Set([
  STORES.products,
  STORES.categories,
  STORES.brands,
  STORES.customers,
]);

// The records still cached under a device id although the cloud took them under an id of its
// own: stale copies, per collection ({products: [id, ...], ...}). Read in one transaction, as the
// map keeps every record this device ever made.
export async function getReplacedLocalIds() {
  const mapped = (await readAll(STORES.idMap)).filter(({ collection }) =>
    CACHED_COLLECTIONS.has(collection),
  );
  if (mapped.length === 0) return {};
  const db = await requireDb();
  const collections = [...new Set(mapped.map(({ collection }) => collection))];
  const transaction = db.transaction(collections, 'readonly');
  const cached = await Promise.all(
    mapped.map(({ collection, local_id: id }) =>
      cachedRecordIn(transaction.objectStore(collection), id),
    ),
  );
  const replaced = {};
  mapped.forEach(({ collection, local_id: id }, i) => {
    if (cached[i]) (replaced[collection] ??= []).push(id);
  });
  return replaced;
}

export function addSyncNotice(notice) {
  return putDurably(STORES.syncNotices, { created_at: new Date().toISOString(), ...notice });
}

export async function getSyncNotices() {
  const notices = await readAll(STORES.syncNotices);
  return notices.sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)));
}

export async function removeSyncNotice(id) {
  const db = await requireDb();
  const transaction = strictWriteTransaction(db, STORES.syncNotices);
  transaction.objectStore(STORES.syncNotices).delete(id);
  await transactionDone(transaction);
}
