// Cached master data (products, categories, brands, customers): whole-list caching from cloud
// answers, single-record saves made on the device and deletes.
import {
  dbOrNull,
  readAll,
  readFirst,
  requestResult,
  requireDb,
  strictWriteTransaction,
  transactionDone,
} from './db.js';
import {
  readProductList,
  recordProductsEdited,
  recordProductsReplaced,
} from './productListCopy.js';
import { keyForms, normalizeCustomer, normalizeProduct, withNormalizedId } from './normalize.js';
import {
  copyOfAllProducts,
  findProducts,
  productSaved,
  productWriteIssued,
} from './productSnapshot.js';
import { STORES } from './schema.js';
import { mergeUnsent, unsentIds } from './unsentRecords.js';

const NO_OBSERVER = { writeIssued() {}, saved() {} };
const NO_TRACKING = { stores: [], replaced() {}, edited() {} };
const PUTS_PER_STEP = 500;

// The ids of records that queued writes still create, change or delete (unsentRecords.js), read
// inside the transaction so no write queued meanwhile is missed: calls `then(ids)`. The store
// names are the collection names of the API paths.
function readUnsentIds(transaction, storeName, then) {
  const mutations = transaction.objectStore(STORES.pendingMutations).getAll();
  const orders =
    storeName === STORES.customers ? transaction.objectStore(STORES.offlineOrders).getAll() : null;
  const ready = orders ?? mutations;
  ready.onsuccess = () =>
    then(unsentIds(storeName, { mutations: mutations.result, orders: orders?.result ?? [] }));
}

// The records a replacing write keeps: calls `then(list)` with the list to store.
function withUnsentKept(transaction, storeName, list, then) {
  readUnsentIds(transaction, storeName, (ids) => {
    if (ids.kept.size === 0 && ids.deleted.size === 0) return then(list);
    const store = transaction.objectStore(storeName);
    const local = [];
    const keys = [...ids.kept].flatMap(keyForms);
    let waiting = keys.length;
    if (waiting === 0) return then(mergeUnsent(list, local, ids));
    for (const key of keys) {
      store.get(key).onsuccess = (event) => {
        const record = event.target.result;
        if (record && ids.kept.has(String(record.id))) local.push(record);
        waiting -= 1;
        if (waiting === 0) then(mergeUnsent(list, local, ids));
      };
    }
  });
}

// `observer` hears of every write: when it is issued and, for single saves, when it commits.
// `tracking` writes to its `stores` inside every write transaction of the collection:
// `replaced` gets the transaction and the new list when the whole store was replaced, `edited`
// the transaction and the edits otherwise, each [key, record] or [key, null] for a delete.
function collection(
  storeName,
  normalize,
  cacheFailureMessage,
  observer = NO_OBSERVER,
  tracking = NO_TRACKING,
) {
  const scope = [storeName, ...tracking.stores];
  const replaceScope = [
    ...scope,
    STORES.pendingMutations,
    ...(storeName === STORES.customers ? [STORES.offlineOrders] : []),
  ];

  // Issues the puts of `list` into `transaction`, after clearing the store when `replace` is
  // set. A replacing write keeps what queued writes still create or change (unsentRecords.js).
  // The puts are issued in steps, each from the success of a put of the previous step, so a
  // large list (100,000 products take seconds) never holds the page: keys and paints run in
  // between, and the transaction stays one. `fail` hears of an error in issuing them.
  function writeList(transaction, list, replace, fail) {
    const store = transaction.objectStore(storeName);
    observer.writeIssued();
    const putAll = (records) => {
      if (replace) store.clear();
      let next = 0;
      const putStep = () => {
        try {
          const end = Math.min(records.length, next + PUTS_PER_STEP);
          let first = null;
          for (; next < end; next += 1) {
            const request = store.put(records[next]);
            first ??= request;
          }
          // The next step follows as soon as this one's first put is done, so one step is
          // always under way in the database while the page gets its turn.
          if (next < records.length) first.onsuccess = putStep;
          else if (replace) tracking.replaced(transaction, records);
          else
            tracking.edited(
              transaction,
              records.map((record) => [record.id, record]),
            );
        } catch (error) {
          fail(error);
        }
      };
      putStep();
    };
    if (replace) withUnsentKept(transaction, storeName, list, putAll);
    else putAll(list);
  }

  // Puts every record in one transaction (see writeList); a list that is not a list changes
  // nothing. Resolves once the first step is issued; a failure of the transaction is only
  // logged. A record that cannot be stored aborts the whole transaction, so the previous list
  // stays intact.
  async function cacheAll(list = [], replace = false) {
    if (!Array.isArray(list)) return;
    if (list.length === 0 && !replace) return;
    const db = await dbOrNull();
    if (!db) return;
    let transaction = null;
    const fail = (error) => {
      console.error(cacheFailureMessage, error);
      transaction?.abort();
    };
    try {
      transaction = db.transaction(replace ? replaceScope : scope, 'readwrite');
      transaction.onerror = () => console.error(cacheFailureMessage, transaction.error);
      writeList(transaction, list, replace, fail);
    } catch (error) {
      fail(error);
    }
  }

  // Inside `transaction` (over replaceScope): applies the cloud's changes, the records `changed`
  // and the ids `deletedIds`, leaving alone what queued writes still create, change or delete,
  // as a replacing write does. Calls `then(edits)` with what it applies, each [key, record] or
  // [key, null] for a delete, deletes first.
  function applyChanges(transaction, changed, deletedIds, fail, then) {
    readUnsentIds(transaction, storeName, ({ kept, deleted }) => {
      const untouched = (id) => kept.has(String(id)) || deleted.has(String(id));
      const removals = deletedIds
        .filter((id) => !kept.has(String(id)))
        .flatMap((id) => keyForms(id).map((key) => [key, null]));
      const puts = changed.filter((record) => !untouched(record?.id));
      try {
        const store = transaction.objectStore(storeName);
        observer.writeIssued();
        for (const [key] of removals) store.delete(key);
        if (removals.length) tracking.edited(transaction, removals);
        if (puts.length) writeList(transaction, puts, false, fail);
        then([...removals, ...puts.map((record) => [record.id, record])]);
      } catch (error) {
        fail(error);
      }
    });
  }

  function getAll() {
    return readAll(storeName);
  }

  // A write of the collection, with `queued` records ({storeName, record}) of the queue stores
  // put in the same transaction: a change made on the device and the queued write that sends
  // it to the cloud are stored together, durably, or not at all.
  function writeTransaction(db, queued) {
    if (queued.length === 0) return db.transaction(scope, 'readwrite');
    const transaction = strictWriteTransaction(db, [
      ...scope,
      ...queued.map((entry) => entry.storeName),
    ]);
    for (const entry of queued) transaction.objectStore(entry.storeName).put(entry.record);
    return transaction;
  }

  async function save(record, { queued = [] } = {}) {
    const db = await requireDb();
    const normalized = normalize(record);
    const transaction = writeTransaction(db, queued);
    transaction.objectStore(storeName).put(normalized);
    tracking.edited(transaction, [[normalized.id, normalized]]);
    observer.writeIssued({ keepLoaded: true });
    await transactionDone(transaction);
    observer.saved(normalized);
    return normalized;
  }

  // Deletes the id both as a number and as text. Without queued records it never rejects (a
  // failed delete leaves the record, and the caller has nothing to recover); with them it
  // rejects, as the delete was not kept.
  async function remove(id, { queued = [] } = {}) {
    try {
      const db = queued.length ? await requireDb() : await dbOrNull();
      if (!db) return;
      const transaction = writeTransaction(db, queued);
      const store = transaction.objectStore(storeName);
      for (const key of keyForms(id)) store.delete(key);
      tracking.edited(
        transaction,
        keyForms(id).map((key) => [key, null]),
      );
      observer.writeIssued();
      await transactionDone(transaction);
    } catch (error) {
      if (queued.length) throw error;
    }
  }

  return { cacheAll, getAll, save, remove, writeList, applyChanges, replaceScope };
}

const products = collection(
  STORES.products,
  normalizeProduct,
  'Failed to cache products in IndexedDB',
  { writeIssued: productWriteIssued, saved: productSaved },
  { stores: [STORES.settings], replaced: recordProductsReplaced, edited: recordProductsEdited },
);
const categories = collection(STORES.categories, withNormalizedId, 'Failed to cache categories');
const brands = collection(STORES.brands, withNormalizedId, 'Failed to cache brands');
const customers = collection(STORES.customers, normalizeCustomer, 'Failed to cache customers');

// The four collections of the cached catalogue, for writes that cover them together.
export const catalogueCollections = { products, categories, brands, customers };

export const cacheProducts = products.cacheAll;
export const cacheCategories = categories.cacheAll;
export const cacheBrands = brands.cacheAll;
export const cacheCustomers = customers.cacheAll;

// The stored products in key order: from the compact copy when it is current, else record by
// record (and then a compact copy is stored for next time). Empty on any failure.
async function readStoredProducts() {
  const db = await dbOrNull();
  if (!db) return [];
  try {
    const { records, storeCopy } = await readProductList(db);
    storeCopy?.().catch(() => {});
    return records;
  } catch {
    return [];
  }
}

// All cached products in key order; the page's in-memory copy answers when it is loaded.
export async function getCachedProducts() {
  return copyOfAllProducts() ?? readStoredProducts();
}

// The first `limit` cached products in key order (the first rows of getCachedProducts) and how
// many are cached: `{ products, total }`, read without reading the whole catalogue.
export async function getFirstCachedProducts(limit) {
  const { records, total } = await readFirst(STORES.products, limit);
  return { products: records, total };
}

// The cached products with these ids (compared as text), in no particular order.
export async function getCachedProductsWithIds(ids) {
  const unique = [...new Set(ids.map(String))];
  const found = await Promise.all(unique.map((id) => findCachedRecord(STORES.products, id)));
  return found.filter(Boolean);
}

// Copies of the cached products that satisfy `predicate`, in key order, searched in memory.
export function findCachedProducts(predicate) {
  return findProducts(readStoredProducts, predicate);
}

// The first `limit` cached customers in key order and how many are cached: `{ customers, total }`.
export async function getFirstCachedCustomers(limit) {
  const { records, total } = await readFirst(STORES.customers, limit);
  return { customers: records, total };
}

export const getCachedCategories = categories.getAll;
export const getCachedBrands = brands.getAll;
export const getCachedCustomers = customers.getAll;

export const saveOfflineProduct = products.save;
export const saveOfflineCategory = categories.save;
export const saveOfflineBrand = brands.save;
export const saveOfflineCustomer = customers.save;

export const deleteOfflineProduct = products.remove;
export const deleteOfflineCategory = categories.remove;
export const deleteOfflineBrand = brands.remove;
export const deleteOfflineCustomer = customers.remove;

// One record whose id, compared as text, equals `id`; null when not cached.
export async function findCachedRecord(storeName, id) {
  const db = await dbOrNull();
  if (!db) return null;
  try {
    return await cachedRecordIn(db.transaction(storeName, 'readonly').objectStore(storeName), id);
  } catch {
    return null;
  }
}

// The record cached under `id` in an object store of an open transaction, whichever key form
// (number or text) it was stored under.
export async function cachedRecordIn(store, id) {
  const found = await Promise.all(keyForms(id).map((key) => requestResult(store.get(key))));
  return found.find((record) => record && String(record.id) === String(id)) ?? null;
}
