// The counter's catalogue, categories and customers, with the index over the catalogue.
import { useCallback, useEffect, useState } from 'react';
import { firstScreenShown } from '../../core/firstScreen.js';
import { replaceCatalogue } from '../../core/offline/offlineStore.js';
import { loadCatalogue, takeLoadedCatalogue } from './catalogueLoad.js';
import { deferredCatalogueIndex } from './catalogueIndex.js';

// The cloud's full lists replace the caches, with the revision they were read at, in one
// transaction (the counter shows no brands, but the revision covers them too).
function refreshCaches({ lists: [products, categories, customers], brands, revision, scope }) {
  replaceCatalogue({ products, categories, brands, customers }, { scope, revision });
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

// The index is built on first use; the hook builds it just after the tiles are on screen, so a
// large catalogue shows before its index is ready.
export function catalogueOf(products) {
  return { products, index: deferredCatalogueIndex(products) };
}

const EMPTY = catalogueOf([]);

export function useCatalogue(updateStoreState) {
  // Lists that arrived before the counter's first render are shown by that render.
  const [arrived] = useState(takeLoadedCatalogue);
  const [catalogue, setCatalogue] = useState(() =>
    arrived ? catalogueOf(arrived.lists[0]) : EMPTY,
  );
  const [categories, setCategories] = useState(() => arrived?.lists[1] ?? []);
  const [customers, setCustomers] = useState(() => arrived?.lists[2] ?? []);
  const [loading, setLoading] = useState(!arrived);

  useEffect(() => {
    let active = true;
    const adopt = (result) => {
      if (result.store) updateStoreState?.(result.store);
      // The caches are refreshed after the lists are on screen: a large catalogue takes a
      // moment to write, and the counter must be usable first.
      if (result.fromCloud) afterFirstPaint(() => refreshCaches(result));
    };
    if (arrived) {
      adopt(arrived);
      return undefined;
    }
    loadCatalogue().then((result) => {
      adopt(result);
      if (!active) return;
      const [products, loadedCategories, loadedCustomers] = result.lists;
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

  useEffect(() => {
    if (!loading) firstScreenShown();
  }, [loading]);

  // Each new index is built just after the catalogue it belongs to is on screen.
  useEffect(() => afterFirstPaint(catalogue.index.build), [catalogue.index]);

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
