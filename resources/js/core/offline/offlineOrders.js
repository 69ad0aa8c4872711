// Offline orders: sales stored on the device until the cloud confirms them. Each order is
// written to a localStorage mirror first and then to IndexedDB, so a sale survives either
// store failing on its own. The mirror holds the newest orders; an order leaves it only when
// IndexedDB holds it or the cloud confirmed it, so the mirror may grow past its usual size
// while the database cannot take sales.
import {
  dbOrNull,
  getAllRecords,
  requestResult,
  strictWriteTransaction,
  transactionDone,
} from './db.js';
import { readLocalJson, STORAGE_KEYS, writeLocalJson } from './localKeys.js';
import { firstNonEmpty } from './normalize.js';
import { withOwner } from './queueOwner.js';
import { STORES } from './schema.js';

export const MIRROR_LIMIT = 500;

function readMirror() {
  const mirror = readLocalJson(STORAGE_KEYS.offlineOrdersMirror, []);
  return Array.isArray(mirror) ? mirror : [];
}

// Returns whether the mirror now holds the list (a full or disabled storage refuses it).
function writeMirror(orders) {
  try {
    writeLocalJson(STORAGE_KEYS.offlineOrdersMirror, orders);
    return true;
  } catch {
    return false;
  }
}

// Returns the mirror's new length, or -1 when it could not be written.
function mirrorOrder(record) {
  const mirror = readMirror();
  const at = mirror.findIndex(
    (entry) => entry?.offline_id === record.offline_id || entry?.id === record.offline_id,
  );
  if (at >= 0) mirror[at] = record;
  else mirror.unshift(record);
  return writeMirror(mirror) ? mirror.length : -1;
}

function orderIdentity(order) {
  return firstNonEmpty(order?.offline_id, order?.inv_id, order?.id);
}

function orderTime(order) {
  const time = Date.parse(firstNonEmpty(order?.created_at, order?.date) ?? '');
  return Number.isNaN(time) ? 0 : time;
}

function newestFirst(orders) {
  return orders.sort((a, b) => orderTime(b) - orderTime(a));
}

async function putDurably(record) {
  const db = await dbOrNull();
  if (!db) return false;
  try {
    const transaction = strictWriteTransaction(db, STORES.offlineOrders);
    transaction.objectStore(STORES.offlineOrders).put(record);
    await transactionDone(transaction);
    return true;
  } catch (error) {
    console.error('Failed to store offline order in IndexedDB', error);
    return false;
  }
}

// Keeps the newest MIRROR_LIMIT entries and every older one the database does not hold.
async function trimMirror(db) {
  const mirror = readMirror();
  if (mirror.length <= MIRROR_LIMIT) return;
  let held;
  try {
    const store = db
      .transaction(STORES.offlineOrders, 'readonly')
      .objectStore(STORES.offlineOrders);
    held = new Set(await requestResult(store.getAllKeys()));
  } catch {
    return;
  }
  writeMirror(mirror.filter((entry, at) => at < MIRROR_LIMIT || !held.has(orderIdentity(entry))));
}

// Stores the order under its invoice key, with its owner (queueOwner.js), and resolves with the
// stored record once it is on disk. Saving an order again under its key replaces it (its
// synchronisation state, for example). Rejects only when neither the database nor the mirror
// could keep it, so a sale is never reported as saved while it is stored nowhere.
export async function saveOfflineOrder(order) {
  const key = firstNonEmpty(order?.offline_id, order?.id, order?.inv_id) ?? `OFF-${Date.now()}`;
  const record = withOwner({
    ...order,
    offline_id: key,
    id: key,
    inv_id: key,
    created_at: order?.created_at || new Date().toISOString(),
  });
  const mirrorLength = mirrorOrder(record);
  const stored = await putDurably(record);
  if (mirrorLength < 0 && !stored) throw new Error(`Offline order ${key} could not be saved`);
  if (stored && (mirrorLength < 0 || mirrorLength > MIRROR_LIMIT))
    await trimMirror(await dbOrNull());
  return record;
}

// Store records plus mirror-only entries (whose database write failed), newest first.
export async function getAllOfflineOrders() {
  const mirror = readMirror();
  const db = await dbOrNull();
  if (!db) return newestFirst(mirror);
  let stored;
  try {
    stored = await getAllRecords(db, STORES.offlineOrders);
  } catch {
    return newestFirst(mirror);
  }
  const seen = new Set(stored.map(orderIdentity));
  for (const entry of mirror) {
    const identity = orderIdentity(entry);
    if (identity === undefined || seen.has(identity)) continue;
    seen.add(identity);
    stored.push(entry);
  }
  return newestFirst(stored);
}

export const getPendingOfflineOrders = getAllOfflineOrders;

function deleteMatching(store, key) {
  return new Promise((resolve) => {
    const request = store.openCursor();
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor) return resolve();
      if (cursor.value?.offline_id === key || cursor.value?.inv_id === key) cursor.delete();
      cursor.continue();
    };
    request.onerror = () => resolve();
  });
}

// Removes the order from the mirror and from the store; never rejects.
export async function removeOfflineOrder(key) {
  const mirror = readMirror();
  writeMirror(
    mirror.filter(
      (entry) => entry?.offline_id !== key && entry?.inv_id !== key && entry?.id !== key,
    ),
  );
  const db = await dbOrNull();
  if (!db) return;
  try {
    const transaction = db.transaction(STORES.offlineOrders, 'readwrite');
    const store = transaction.objectStore(STORES.offlineOrders);
    try {
      store.delete(key);
    } catch {
      // Not a valid key; the walk below still removes entries that carry it.
    }
    await deleteMatching(store, key);
  } catch {
    // Nothing more to do; the order stays until the next attempt.
  }
}

// Removes the orders stored under these keys (the cloud confirmed them), from the mirror and the
// store, in one transaction; never rejects. Unlike removeOfflineOrder it does not walk the store
// for other records naming a key, so a large queue drains in one pass.
export async function removeOfflineOrders(keys) {
  const gone = new Set(keys);
  const mirror = readMirror();
  const kept = mirror.filter((entry) => !gone.has(orderIdentity(entry)));
  if (kept.length !== mirror.length) writeMirror(kept);
  const db = await dbOrNull();
  if (!db || gone.size === 0) return;
  try {
    const transaction = db.transaction(STORES.offlineOrders, 'readwrite');
    const store = transaction.objectStore(STORES.offlineOrders);
    for (const key of gone) store.delete(key);
    await transactionDone(transaction);
  } catch {
    // The orders stay queued; the cloud answers a resend with the sale it already has.
  }
}
