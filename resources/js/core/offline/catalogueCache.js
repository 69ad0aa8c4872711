// The cached catalogue as one unit: the products, categories, brands and customers stores and
// the cloud's catalogue revision they were brought up to, always written together in one
// transaction. A till that has a revision asks the cloud only for the changes after it; the
// revision is stored for a `scope` (the store and the cloud address it came from), so it is
// never sent for another store or to another cloud.
import { currentBaseUrl } from '../api/baseUrl.js';
import { dbOrNull, requestResult, transactionDone } from './db.js';
import { getAuthStore } from './localKeys.js';
import { catalogueCollections } from './masterData.js';
import { applyChanges } from './productListChanges.js';
import { STORES } from './schema.js';

export const CATALOGUE_REVISION_KEY = 'catalogue_revision';

const KINDS = ['products', 'categories', 'brands', 'customers'];

function catalogueScope() {
  const names = new Set([STORES.settings]);
  for (const kind of KINDS)
    for (const name of catalogueCollections[kind].replaceScope) names.add(name);
  return [...names];
}

// What a stored revision belongs to: the signed-in store at the cloud address in use; null
// without a signed-in store.
export function catalogueRevisionScope() {
  const storeId = getAuthStore()?.id;
  return storeId === undefined || storeId === null ? null : `${storeId}@${currentBaseUrl()}`;
}

// The revision stored for `scope`, or null when there is none for it (or no database).
export async function getCatalogueRevision(scope) {
  const db = await dbOrNull();
  if (!db) return null;
  try {
    const settings = db.transaction(STORES.settings, 'readonly').objectStore(STORES.settings);
    const record = await requestResult(settings.get(CATALOGUE_REVISION_KEY));
    const value = record?.value;
    return value?.scope === scope && Number.isInteger(value.revision) ? value.revision : null;
  } catch {
    return null;
  }
}

function failureHandler(message) {
  let transaction = null;
  const fail = (error) => {
    console.error(message, error);
    transaction?.abort();
  };
  fail.watch = (opened) => {
    transaction = opened;
  };
  return fail;
}

// Replaces the cached lists of `lists` ({products, categories, brands, customers}, each an array
// or null for one that did not arrive) and stores `revision` for `scope`; without a revision, or
// when a list is missing, the stored revision is dropped, so the next load is a full one. One
// transaction: lists and revision are stored together or not at all. Resolves once it
// commits; a failure is only logged.
export async function replaceCatalogue(lists, { scope, revision }) {
  const db = await dbOrNull();
  if (!db) return;
  const fail = failureHandler('Failed to cache the catalogue');
  try {
    const transaction = db.transaction(catalogueScope(), 'readwrite');
    fail.watch(transaction);
    const settings = transaction.objectStore(STORES.settings);
    const complete = KINDS.every((kind) => Array.isArray(lists[kind]));
    if (complete && Number.isInteger(revision) && scope)
      settings.put({ key: CATALOGUE_REVISION_KEY, value: { scope, revision } });
    else settings.delete(CATALOGUE_REVISION_KEY);
    for (const kind of KINDS) {
      if (Array.isArray(lists[kind]))
        catalogueCollections[kind].writeList(transaction, lists[kind], true, fail);
    }
    await transactionDone(transaction);
  } catch (error) {
    fail(error);
  }
}

// A change set as the cloud's change feed answers it, with absent lists read as empty; null when
// the answer is not one (the cloud asks for a full load, or could not tell the changes).
export function readChangeSet(answer) {
  if (!answer || answer.reload === true || !Number.isInteger(answer.revision)) return null;
  const lists = {};
  for (const kind of KINDS) {
    const changed = answer[kind] ?? [];
    const deleted = answer.deleted?.[kind] ?? [];
    if (!Array.isArray(changed) || !Array.isArray(deleted)) return null;
    lists[kind] = { changed, deleted };
  }
  return { revision: answer.revision, ...lists };
}

// Applies a change set (readChangeSet) to the caches and stores its revision, in one transaction,
// if the stored revision is still `since` for `scope`: otherwise another window has moved the
// caches on, and nothing is written. Resolves, once committed, with the edits applied per kind
// ({products: [[key, record or null], ...], ...}), or null when nothing was written.
export async function applyCatalogueChanges(changes, { scope, since }) {
  const db = await dbOrNull();
  if (!db) return null;
  const fail = failureHandler('Failed to apply the catalogue changes');
  try {
    const transaction = db.transaction(catalogueScope(), 'readwrite');
    fail.watch(transaction);
    const settings = transaction.objectStore(STORES.settings);
    const edits = {};
    const stored = settings.get(CATALOGUE_REVISION_KEY);
    stored.onsuccess = () => {
      const value = stored.result?.value;
      if (value?.scope !== scope || value.revision !== since) {
        transaction.abort();
        return;
      }
      settings.put({ key: CATALOGUE_REVISION_KEY, value: { scope, revision: changes.revision } });
      for (const kind of KINDS) {
        const { changed, deleted } = changes[kind];
        catalogueCollections[kind].applyChanges(transaction, changed, deleted, fail, (applied) => {
          edits[kind] = applied;
        });
      }
    };
    await transactionDone(transaction);
    return edits;
  } catch {
    return null;
  }
}

// A copy of `list` (records in key order, as the caches give them) with `edits` applied, as
// applyCatalogueChanges reports them.
export function withEdits(list, edits = []) {
  return edits.length ? applyChanges([...list], edits) : list;
}
