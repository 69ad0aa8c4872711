// The category and brand lists of the page: the caches first, then the cloud's lists (shown
// beside the writes still waiting in this device's queue and mirrored into the caches).
import { useCallback, useEffect, useRef, useState } from 'react';
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import { getCachedBrands, getCachedCategories, initDb } from '../../core/offline/offlineStore.js';
import { useSyncRuns } from '../../core/sync/SyncContext.jsx';
import { listOf } from '../products/cloudLists.js';
import { adoptCloudClassifications, NO_UNSENT, unsentChanges } from '../products/unsentChanges.js';

const EMPTY = { categories: [], brands: [] };
const NOTHING_WAITS = { categories: NO_UNSENT, brands: NO_UNSENT };

async function readCaches() {
  await initDb().catch(() => null);
  const [categories, brands] = await Promise.all([getCachedCategories(), getCachedBrands()]);
  return { categories, brands };
}

export function useClassifications() {
  const [lists, setLists] = useState(EMPTY);
  const [loading, setLoading] = useState(true);
  const [unsent, setUnsent] = useState(NOTHING_WAITS);
  const cloudShown = useRef({ categories: false, brands: false });
  const syncRuns = useSyncRuns();

  const readUnsent = useCallback(async () => {
    const [categories, brands] = await Promise.all([
      unsentChanges('categories'),
      unsentChanges('brands'),
    ]);
    setUnsent({ categories, brands });
  }, []);

  const fetchLists = useCallback(async () => {
    try {
      const [categoryAnswer, brandAnswer] = await Promise.all([
        apiClient.get(API.categories),
        apiClient.get(API.brands),
      ]);
      let categories = listOf(categoryAnswer, 'categories');
      let brands = listOf(brandAnswer, 'brands');
      if (!categoryAnswer.answeredLocally) {
        [categories, brands] = await adoptCloudClassifications(categories, brands);
        cloudShown.current = { categories: true, brands: true };
      }
      setLists({ categories, brands });
      await readUnsent();
    } catch (error) {
      console.error('Failed to load categories and brands:', error);
    } finally {
      setLoading(false);
    }
  }, [readUnsent]);

  // The lists as this device's store holds them, also when empty (after a change kept only here).
  const showStored = useCallback(async () => {
    setLists(await readCaches());
    await readUnsent();
  }, [readUnsent]);

  useEffect(() => {
    let active = true;
    readCaches().then((cached) => {
      if (!active) return;
      setLists((shown) => ({
        categories:
          !cloudShown.current.categories && cached.categories.length
            ? cached.categories
            : shown.categories,
        brands: !cloudShown.current.brands && cached.brands.length ? cached.brands : shown.brands,
      }));
    });
    return () => {
      active = false;
    };
  }, []);

  useEffect(() => {
    fetchLists();
  }, [fetchLists, syncRuns]);

  return { lists, loading, unsent, refresh: fetchLists, showStored };
}
