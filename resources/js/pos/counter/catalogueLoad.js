// Loads the counter's lists. With a network, a till that stored the catalogue revision of its
// last load asks the cloud only for what changed since, applies that to its caches (one
// transaction) and shows the caches; without a revision, or when the cloud asks for it, it loads
// the full lists. The offline caches answer without a network or when a list call fails. The
// load may start at page start-up, before the counter's code has arrived, and the counter then
// takes over that load instead of starting another.
import apiClient, { shouldRouteOffline } from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import {
  initDb,
  applyCatalogueChanges,
  catalogueRevisionScope,
  getCachedProducts,
  getCachedCategories,
  getCachedCustomers,
  getCatalogueRevision,
  readChangeSet,
  withEdits,
} from '../../core/offline/offlineStore.js';

// An early load older than this is not taken over: the counter was opened much later.
const EARLY_LOAD_MAX_AGE_MS = 30000;

function readCaches() {
  return Promise.all([getCachedProducts(), getCachedCategories(), getCachedCustomers()]);
}

// The lowest revision of the answers: the lists are at least as new as it. Null when an answer
// names none (the local API emulator, or a cloud without the change feed).
function revisionOf(answers) {
  const revisions = answers.map((answer) => answer?.data?.revision);
  return revisions.every(Number.isInteger) ? Math.min(...revisions) : null;
}

async function fetchLists(settings) {
  // The local API emulator answers from the caches themselves: nothing to store again.
  const fromCloud = !shouldRouteOffline();
  const [products, categories, customers, brands] = await Promise.all([
    apiClient.get(API.products),
    apiClient.get(API.categories),
    apiClient.get(API.customers),
    apiClient.get(API.brands).catch(() => null),
  ]);
  const brandList = brands?.data?.brands;
  return {
    lists: [
      products.data?.products ?? [],
      categories.data?.categories ?? [],
      customers.data?.customers ?? [],
    ],
    brands: Array.isArray(brandList) ? brandList : null,
    revision: revisionOf([products, categories, customers, brands]),
    scope: catalogueRevisionScope(),
    fromCloud,
    store: (await settings)?.data?.store ?? null,
  };
}

// The caches brought up to date with the cloud's changes since `since`; null when the cloud
// did not answer with changes (it asks for a full load, or has no change feed) or they could
// not be stored.
async function fetchChanges(scope, since, settings) {
  const [answer, cached] = await Promise.all([
    apiClient.get(API.catalogueChanges(since)).catch(() => null),
    readCaches(),
  ]);
  const changes = readChangeSet(answer?.data);
  if (!changes) return null;
  const edits = await applyCatalogueChanges(changes, { scope, since });
  if (!edits) return null;
  const [products, categories, customers] = cached;
  return {
    lists: [
      withEdits(products, edits.products),
      withEdits(categories, edits.categories),
      withEdits(customers, edits.customers),
    ],
    fromCloud: false,
    store: (await settings)?.data?.store ?? null,
  };
}

async function fetchCatalogue() {
  const settings = apiClient.get(API.settings).catch(() => null);
  const scope = catalogueRevisionScope();
  const since = scope && !shouldRouteOffline() ? await getCatalogueRevision(scope) : null;
  if (since !== null) {
    const updated = await fetchChanges(scope, since, settings);
    if (updated) return updated;
  }
  return fetchLists(settings);
}

// { lists: [products, categories, customers], fromCloud, store, and with fromCloud: brands,
// revision, scope }: `store` is the store record from the cloud's settings answer, else null;
// `fromCloud` says the lists are the cloud's full lists, to be stored in the caches.
async function loadLists() {
  try {
    await initDb();
  } catch {
    // Without a database the cache reads below come back empty; the cloud still answers.
  }
  if (!navigator.onLine) return { lists: await readCaches(), fromCloud: false, store: null };
  try {
    return await fetchCatalogue();
  } catch (error) {
    console.warn('API fetch failed, falling back to IndexedDB:', error);
    return { lists: await readCaches(), fromCloud: false, store: null };
  }
}

let early = null; // { promise, startedAt, result } of a load started ahead of the counter

export function startCatalogueLoad() {
  const load = { promise: loadLists(), startedAt: Date.now(), result: null };
  load.promise.then((result) => {
    load.result = result;
  });
  early = load;
}

function takeEarlyLoad() {
  const taken = early;
  early = null;
  return taken && Date.now() - taken.startedAt < EARLY_LOAD_MAX_AGE_MS ? taken : null;
}

// The early load's lists when they have already arrived (the counter then takes them over),
// else null and the early load is left for `loadCatalogue`.
export function takeLoadedCatalogue() {
  return early?.result ? (takeEarlyLoad()?.result ?? null) : null;
}

// The early load when there is a recent one not yet taken, else a new load.
export function loadCatalogue() {
  return takeEarlyLoad()?.promise ?? loadLists();
}
