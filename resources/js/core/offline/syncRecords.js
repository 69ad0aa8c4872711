// What synchronisation keeps beside the queues: the cloud id of each record made on this device
// (so later queued work names the record as the cloud knows it), and notices a person should see
// about work already sent (a sale the cloud stored under another number).
import { readAll, requireDb, strictWriteTransaction, transactionDone } from './db.js';
import { putDurably } from './queues.js';
import { STORES } from './schema.js';

const mapKey = (collection, localId) => `${collection}:${String(localId)}`;

// Kept durably: a record's cloud id must outlive a reload, or later work would name a record
// the cloud does not know.
export function saveIdMapping(collection, localId, cloudId) {
  return putDurably(STORES.idMap, {
    key: mapKey(collection, localId),
    collection,
    local_id: String(localId),
    cloud_id: cloudId,
  });
}

// Looks up the cloud id of a device id: `lookup(collection, id)` gives the cloud id or undefined.
export async function getIdMappings() {
  const byKey = new Map((await readAll(STORES.idMap)).map((entry) => [entry.key, entry.cloud_id]));
  return (collection, localId) => byKey.get(mapKey(collection, localId));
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
