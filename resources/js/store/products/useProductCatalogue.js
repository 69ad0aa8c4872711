// The product catalogue's data: the lists shown, the filters, and the changes the page makes.
//
// On entry the device's caches and the cloud are asked at once; the caches show first and the
// cloud's lists replace them. Every filter change narrows the device's whole catalogue at once,
// then asks the cloud, whose answer replaces the rows; only the latest request's answer is kept,
// and an older one still under way is cancelled. Cloud lists are shown beside the writes still
// waiting in this device's queue, and mirrored into the caches (only what changed).
import { useCallback, useEffect, useRef, useState } from 'react';
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import { shouldRouteOffline } from '../../core/api/operatingMode.js';
import { productMatcher } from '../../core/offline/emulator/productFilter.js';
import { MAX_LOGGED_CHANGES } from '../../core/offline/productListChanges.js';
import {
  cacheProducts,
  getCachedBrands,
  getCachedCategories,
  getCachedProducts,
  getCachedProductsWithIds,
  initDb,
  seedDefaultOfflineData,
} from '../../core/offline/offlineStore.js';
import { useSyncRuns } from '../../core/sync/SyncContext.jsx';
import {
  cloudChanges,
  deviceCatalogue,
  EMPTY_CATALOGUE,
  filterOnDevice,
  withoutRecord,
  withRecords,
} from './deviceCatalogue.js';
import { listOf } from './cloudLists.js';
import { hasFilters, NO_FILTERS, productListUrl } from './productQuery.js';
import {
  adoptCloudClassifications,
  NO_UNSENT,
  unsentChanges,
  withUnsent,
} from './unsentChanges.js';

const DEVICE_ANSWER = { data: { products: [] }, answeredLocally: true };
// The cloud is asked once typing pauses this long; the device narrows the rows at every key.
// Asking at every key sends the cloud a whole-catalogue search for the first letter typed.
const SEARCH_PAUSE_MS = 250;
const isCancel = (error) => error?.name === 'CanceledError' || error?.code === 'ERR_CANCELED';

async function readCaches() {
  const read = () => Promise.all([getCachedProducts(), getCachedCategories(), getCachedBrands()]);
  await initDb().catch(() => null);
  const lists = await read();
  if (lists[0].length > 0) return lists;
  await seedDefaultOfflineData();
  return read();
}

export function useProductCatalogue() {
  const [filters, setFilters] = useState(NO_FILTERS);
  const [products, setProducts] = useState([]);
  const [categories, setCategories] = useState([]);
  const [brands, setBrands] = useState([]);
  const [loading, setLoading] = useState(true);
  const [unsent, setUnsent] = useState(NO_UNSENT);
  // The device's whole catalogue, and whether it came from the cloud's whole list (else from the
  // caches, with what filtered cloud answers changed).
  const device = useRef({ catalogue: EMPTY_CATALOGUE, fromCloud: false });
  const cloudShown = useRef({ products: false, categories: false, brands: false });
  const current = useRef({
    filters: NO_FILTERS,
    ticket: 0,
    cancel: null,
    pause: null,
    shown: [],
  });
  const syncRuns = useSyncRuns();

  const show = useCallback((list) => {
    current.current.shown = list;
    setProducts(list);
  }, []);

  // The cloud's product list for `forFilters`: shown with the unsent writes beside it, mirrored
  // into the cache, and taken as the device's catalogue when it is the whole catalogue.
  const adoptCloudProducts = useCallback(
    (list, forFilters, waiting, waitingRecords) => {
      const whole = !hasFilters(forFilters);
      const { catalogue } = device.current;
      const { changed, dropped } = cloudChanges(catalogue, list, waiting, whole);
      // The whole catalogue is written anew when it dropped records or changed many (a first
      // load): that also writes the cache's compact copy, which many single edits would spoil.
      if (whole && (dropped || changed.length > MAX_LOGGED_CHANGES)) cacheProducts(list, true);
      else if (changed.length) cacheProducts(changed);
      device.current = whole
        ? {
            catalogue: deviceCatalogue(withUnsent(list, waiting, waitingRecords)),
            fromCloud: true,
          }
        : { ...device.current, catalogue: withRecords(catalogue, changed) };
      show(withUnsent(list, waiting, waitingRecords, productMatcher(forFilters)));
      cloudShown.current.products = true;
    },
    [show],
  );

  const fetchLists = useCallback(
    async (forFilters) => {
      const ticket = (current.current.ticket += 1);
      current.current.cancel?.abort();
      const cancel = new AbortController();
      current.current.cancel = cancel;
      const options = { signal: cancel.signal };
      if (current.current.shown.length === 0) setLoading(true);
      try {
        // While the terminal works offline the device's answer is the narrowing already shown.
        const askCloud = !shouldRouteOffline();
        const answers = await Promise.all([
          askCloud ? apiClient.get(productListUrl(forFilters), options) : DEVICE_ANSWER,
          apiClient.get(API.categories, options),
          apiClient.get(API.brands, options),
        ]);
        let [productList, categoryList, brandList] = [
          listOf(answers[0], 'products'),
          listOf(answers[1], 'categories'),
          listOf(answers[2], 'brands'),
        ];
        // A device answer comes from the caches the page has narrowed itself (keeping the rows
        // whose delete waits in the queue); only the cloud's lists are adopted.
        const fromCloud = !answers[0].answeredLocally;
        if (fromCloud) {
          [categoryList, brandList] = await adoptCloudClassifications(categoryList, brandList);
          cloudShown.current.categories = true;
          cloudShown.current.brands = true;
        }
        const waiting = await unsentChanges('products');
        const waitingRecords = fromCloud ? await getCachedProductsWithIds([...waiting.kept]) : [];
        if (ticket !== current.current.ticket) return;
        if (fromCloud) adoptCloudProducts(productList, forFilters, waiting, waitingRecords);
        setUnsent(waiting);
        setCategories(categoryList);
        setBrands(brandList);
      } catch (error) {
        if (!isCancel(error)) console.error('Failed to load catalog data:', error);
      } finally {
        if (ticket === current.current.ticket) setLoading(false);
      }
    },
    [adoptCloudProducts],
  );

  // Entering the page: the caches and the cloud at once.
  useEffect(() => {
    let active = true;
    const state = current.current;
    Promise.all([readCaches(), unsentChanges('products')]).then(([lists, waiting]) => {
      const [cachedProducts, cachedCategories, cachedBrands] = lists;
      if (!active) return;
      setUnsent(waiting);
      if (!device.current.fromCloud) {
        const changedByCloud = device.current.catalogue.products;
        const catalogue = withRecords(deviceCatalogue(cachedProducts), changedByCloud);
        device.current = { catalogue, fromCloud: false };
      }
      if (!cloudShown.current.products && cachedProducts.length > 0)
        show(filterOnDevice(device.current.catalogue, current.current.filters));
      if (!cloudShown.current.categories && cachedCategories.length)
        setCategories(cachedCategories);
      if (!cloudShown.current.brands && cachedBrands.length) setBrands(cachedBrands);
    });
    return () => {
      active = false;
      state.cancel?.abort();
      clearTimeout(state.pause);
    };
  }, [show]);

  // On entry and after every synchronisation run that sent something.
  useEffect(() => {
    fetchLists(current.current.filters);
  }, [fetchLists, syncRuns]);

  const changeFilters = useCallback(
    (change) => {
      const next = { ...current.current.filters, ...change };
      current.current.filters = next;
      setFilters(next);
      show(filterOnDevice(device.current.catalogue, next));
      // An answer still coming for the previous filters must not replace the rows just narrowed.
      const state = current.current;
      state.ticket += 1;
      state.cancel?.abort();
      clearTimeout(state.pause);
      if ('search' in change) state.pause = setTimeout(() => fetchLists(next), SEARCH_PAUSE_MS);
      else fetchLists(next);
    },
    [fetchLists, show],
  );

  const refresh = useCallback(() => fetchLists(current.current.filters), [fetchLists]);

  // A product saved by the page: in place of the old one, or first when new.
  const putProduct = useCallback(
    (product) => {
      const { catalogue } = device.current;
      device.current = { ...device.current, catalogue: withRecords(catalogue, [product]) };
      const shown = current.current.shown;
      const at = shown.findIndex((p) => String(p.id) === String(product.id));
      show(at === -1 ? [product, ...shown] : shown.with(at, product));
    },
    [show],
  );

  const dropProduct = useCallback(
    (id) => {
      const { catalogue } = device.current;
      device.current = { ...device.current, catalogue: withoutRecord(catalogue, id) };
      show(current.current.shown.filter((p) => String(p.id) !== String(id)));
    },
    [show],
  );

  const readUnsent = useCallback(async () => setUnsent(await unsentChanges('products')), []);

  return {
    filters,
    changeFilters,
    products,
    categories,
    brands,
    loading,
    unsent,
    refresh,
    putProduct,
    dropProduct,
    readUnsent,
  };
}
