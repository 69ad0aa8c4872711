// Loads the counter's catalogue: the cloud when the browser reports a network (caches replaced
// with the answer), the offline caches otherwise or when a list call fails.
import { useCallback, useEffect, useState } from 'react';
import apiClient from '../../core/api/apiClient.js';
import {
  initDb,
  cacheProducts,
  cacheCategories,
  cacheCustomers,
  getCachedProducts,
  getCachedCategories,
  getCachedCustomers,
} from '../../core/offline/offlineStore.js';
import { buildCatalogueIndex } from './catalogueIndex.js';

function readCaches() {
  return Promise.all([getCachedProducts(), getCachedCategories(), getCachedCustomers()]);
}

async function fetchLists(updateStoreState) {
  const [products, categories, customers, settings] = await Promise.all([
    apiClient.get('/v1/vendor/products'),
    apiClient.get('/v1/vendor/categories'),
    apiClient.get('/v1/vendor/customers'),
    apiClient.get('/v1/vendor/settings').catch(() => null),
  ]);
  if (settings?.data?.store) updateStoreState?.(settings.data.store);
  const lists = [
    products.data?.products ?? [],
    categories.data?.categories ?? [],
    customers.data?.customers ?? [],
  ];
  return { lists, fromCloud: true };
}

function refreshCaches([products, categories, customers]) {
  cacheProducts(products, true);
  cacheCategories(categories, true);
  cacheCustomers(customers, true);
}

// Runs `task` once, just after the next paint; a hidden window paints no frames, so a timer
// runs it anyway.
function afterFirstPaint(task) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    task();
  };
  requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, 500);
}

async function loadLists(updateStoreState) {
  try {
    await initDb();
  } catch {
    // Without a database the cache reads below come back empty; the cloud still answers.
  }
  if (!navigator.onLine) return { lists: await readCaches(), fromCloud: false };
  try {
    return await fetchLists(updateStoreState);
  } catch (error) {
    console.warn('API fetch failed, falling back to IndexedDB:', error);
    return { lists: await readCaches(), fromCloud: false };
  }
}

export function catalogueOf(products) {
  return { products, index: buildCatalogueIndex(products) };
}

const EMPTY = catalogueOf([]);

export function useCatalogue(updateStoreState) {
  const [catalogue, setCatalogue] = useState(EMPTY);
  const [categories, setCategories] = useState([]);
  const [customers, setCustomers] = useState([]);
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let active = true;
    loadLists(updateStoreState).then(({ lists, fromCloud }) => {
      // The caches are refreshed after the lists are on screen: a large catalogue takes a
      // moment to write, and the counter must be usable first.
      if (fromCloud) afterFirstPaint(() => refreshCaches(lists));
      if (!active) return;
      const [products, loadedCategories, loadedCustomers] = lists;
      setCatalogue(catalogueOf(products));
      setCategories(loadedCategories);
      setCustomers(loadedCustomers);
      setLoading(false);
    });
    return () => {
      active = false;
    };
    // The catalogue is loaded once per visit of the page.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Stock changes keep every product at its place, so the index stays valid.
  const updateProducts = useCallback((change) => {
    setCatalogue((current) => ({ products: change(current.products), index: current.index }));
  }, []);

  const prependProduct = useCallback((product) => {
    setCatalogue((current) => catalogueOf([product, ...current.products]));
  }, []);

  return {
    catalogue,
    categories,
    customers,
    setCustomers,
    loading,
    updateProducts,
    prependProduct,
  };
}
