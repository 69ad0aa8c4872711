// The product catalogue's data: the lists shown, the filters, and the changes the page makes.
//
// On entry the device's caches and the cloud are asked at once; the caches show first (their
// first rows before the whole catalogue is read) and the cloud's lists replace them. Every filter
// change narrows the device's whole catalogue at once, then asks the cloud, whose answer replaces
// the rows; only the latest request's answer is kept, and an older one still under way is
// cancelled. Cloud lists are shown beside the writes still
// waiting in this device's queue, and mirrored into the caches (only what changed).
import { useCallback, useEffect, useRef, useState } from 'react';
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import { shouldRouteOffline } from '../../core/api/operatingMode.js';
import { firstScreenShown } from '../../core/firstScreen.js';
import { productMatcher } from '../../core/offline/emulator/productFilter.js';
import { MAX_LOGGED_CHANGES } from '../../core/offline/productListChanges.js';
import {
  cacheProducts,
  getCachedBrands,
  getCachedCategories,
  getCachedProducts,
  getCachedProductsWithIds,
  getFirstCachedProducts,
  initDb,
  seedDefaultOfflineData,
} from '../../core/offline/offlineStore.js';
import { useSyncRuns } from '../../core/sync/SyncContext.jsx';
import {
  cloudChanges,
  deviceCatalogue,
  EMPTY_CATALOGUE,
  filterOnDevice,
  prepareSearchInBackground,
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
// Cached products read for the first rows, before the whole catalogue: the largest page.
const FIRST_ROWS = 100;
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
  // How many products the list has while only its first rows are loaded; null once it is whole.
  const [firstRowsOf, setFirstRowsOf] = useState(null);
  const [categories, setCategories] = useState([]);
  const [brands, setBrands] = useState([]);
  const [loading, setLoading] = useState(true);
  const [unsent, setUnsent] = useState(NO_UNSENT);
  // The device's whole catalogue, whether it came from the cloud's whole list (else from the
  // caches, with what filtered cloud answers changed), and whether it holds what the cache holds
  // (not before the cache has been read or the cloud's whole list adopted).
  const device = useRef({
    catalogue: EMPTY_CATALOGUE,
    fromCloud: false,
    holdsCache: false,
    stopPreparing: null,
  });
  const cloudShown = useRef({ products: false, categories: false, brands: false });
  const current = useRef({
    filters: NO_FILTERS,
    ticket: 0,
    cancel: null,
    pause: null,
    shown: [],
  });
  const syncRuns = useSyncRuns();
  // Whether the cached first rows have been read (and put on screen, when there are any).
  const [cachedFirstRowsRead, setCachedFirstRowsRead] = useState(false);

  const show = useCallback((list) => {
    current.current.shown = list;
    setProducts(list);
    setFirstRowsOf(null);
    firstScreenShown();
  }, []);

  // The device's catalogue changes; its search texts are made in the background from now on.
  const holdCatalogue = useCallback((catalogue, { fromCloud, holdsCache }) => {
    device.current.stopPreparing?.();
    device.current = {
      catalogue,
      fromCloud,
      holdsCache,
      stopPreparing: prepareSearchInBackground(catalogue),
    };
  }, []);

  // The cloud's product list for `forFilters`: shown with the unsent writes beside it, mirrored
  // into the cache, and taken as the device's catalogue when it is the whole catalogue.
  const adoptCloudProducts = useCallback(
    (list, forFilters, waiting, waitingRecords) => {
      const whole = !hasFilters(forFilters);
      const { catalogue, holdsCache } = device.current;
      const { changed, dropped } = cloudChanges(catalogue, list, waiting, whole);
      // The whole catalogue is written anew when it dropped records or changed many (a first
      // load): that also writes the cache's compact copy, which many single edits would spoil.
      // Before the cache has been read, what it may hold beyond the list is not known.
      const rewrite = !holdsCache || dropped || changed.length > MAX_LOGGED_CHANGES;
      if (whole && rewrite) cacheProducts(list, true);
      else if (changed.length) cacheProducts(changed);
      if (whole)
        holdCatalogue(deviceCatalogue(withUnsent(list, waiting, waitingRecords)), {
          fromCloud: true,
          holdsCache: true,
        });
      else holdCatalogue(withRecords(catalogue, changed), device.current);
      show(withUnsent(list, waiting, waitingRecords, productMatcher(forFilters)));
      cloudShown.current.products = true;
    },
    [show, holdCatalogue],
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

  // Entering the page: the caches and the cloud at once. The cached first rows show while the
  // whole catalogue is read, unless something fuller is shown by then or a filter is set.
  useEffect(() => {
    let active = true;
    const state = current.current;
    getFirstCachedProducts(FIRST_ROWS)
      .then(({ products: first, total }) => {
        const fuller = device.current.catalogue.products.length > 0 || cloudShown.current.products;
        if (!active || fuller || first.length === 0 || hasFilters(state.filters)) return;
        state.shown = first;
        setProducts(first);
        setFirstRowsOf(total);
        firstScreenShown();
      })
      .catch(() => {})
      .finally(() => active && setCachedFirstRowsRead(true));
    Promise.all([readCaches(), unsentChanges('products')]).then(([lists, waiting]) => {
      const [cachedProducts, cachedCategories, cachedBrands] = lists;
      if (!active) return;
      setUnsent(waiting);
      if (!device.current.fromCloud) {
        const changedByCloud = device.current.catalogue.products;
        holdCatalogue(withRecords(deviceCatalogue(cachedProducts), changedByCloud), {
          fromCloud: false,
          holdsCache: true,
        });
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
      device.current.stopPreparing?.();
    };
  }, [show, holdCatalogue]);

  // On entry and after every synchronisation run that sent something; on entry once the cached
  // first rows are on screen (or the cache has none), as the cloud's whole list, received and
  // read in the meantime, would hold them up.
  useEffect(() => {
    if (cachedFirstRowsRead) fetchLists(current.current.filters);
  }, [fetchLists, syncRuns, cachedFirstRowsRead]);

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
      holdCatalogue(withRecords(device.current.catalogue, [product]), device.current);
      const shown = current.current.shown;
      const at = shown.findIndex((p) => String(p.id) === String(product.id));
      show(at === -1 ? [product, ...shown] : shown.with(at, product));
    },
    [show, holdCatalogue],
  );

  const dropProduct = useCallback(
    (id) => {
      holdCatalogue(withoutRecord(device.current.catalogue, id), device.current);
      show(current.current.shown.filter((p) => String(p.id) !== String(id)));
    },
    [show, holdCatalogue],
  );

  const readUnsent = useCallback(async () => setUnsent(await unsentChanges('products')), []);

  return {
    filters,
    changeFilters,
    products,
    // The list's length for the pager: while only the cached first rows are loaded, how many
    // products the cache holds.
    total: firstRowsOf ?? products.length,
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
