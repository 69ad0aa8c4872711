// Loads the counter's lists: the cloud when the browser reports a network, the offline caches
// otherwise or when a list call fails. The load may start at page start-up, before the counter's
// code has arrived, and the counter then takes over that load instead of starting another.
import apiClient from '../../core/api/apiClient.js';
import {
  initDb,
  getCachedProducts,
  getCachedCategories,
  getCachedCustomers,
} from '../../core/offline/offlineStore.js';

// An early load older than this is not taken over: the counter was opened much later.
const EARLY_LOAD_MAX_AGE_MS = 30000;

function readCaches() {
  return Promise.all([getCachedProducts(), getCachedCategories(), getCachedCustomers()]);
}

async function fetchLists() {
  const [products, categories, customers, settings] = await Promise.all([
    apiClient.get('/v1/vendor/products'),
    apiClient.get('/v1/vendor/categories'),
    apiClient.get('/v1/vendor/customers'),
    apiClient.get('/v1/vendor/settings').catch(() => null),
  ]);
  const lists = [
    products.data?.products ?? [],
    categories.data?.categories ?? [],
    customers.data?.customers ?? [],
  ];
  return { lists, fromCloud: true, store: settings?.data?.store ?? null };
}

// { lists: [products, categories, customers], fromCloud, store }: `store` is the store record
// from the cloud's settings answer, else null.
async function loadLists() {
  try {
    await initDb();
  } catch {
    // Without a database the cache reads below come back empty; the cloud still answers.
  }
  if (!navigator.onLine) return { lists: await readCaches(), fromCloud: false, store: null };
  try {
    return await fetchLists();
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
