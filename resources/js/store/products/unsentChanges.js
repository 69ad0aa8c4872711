// Records of a collection whose writes wait in this device's queue, and how a list from the cloud
// is shown beside them: until the queue is sent, the cloud's list lacks what this device made and
// still holds what it deleted.
import {
  cacheBrands,
  cacheCategories,
  getCachedBrands,
  getCachedCategories,
  getPendingOfflineMutations,
} from '../../core/offline/offlineStore.js';
import { unsentIds } from '../../core/offline/unsentRecords.js';

export const NO_UNSENT = Object.freeze({ kept: new Set(), deleted: new Set() });

// {kept, deleted}: ids as text of the records a queued write creates or changes, and of those a
// queued delete removes.
export async function unsentChanges(collection) {
  return unsentIds(collection, { mutations: await getPendingOfflineMutations() });
}

// 'delete' for a record whose delete waits, 'sync' for one whose creation or change waits.
export function pendingState(unsent, record) {
  const id = String(record?.id);
  if (unsent.deleted.has(id)) return 'delete';
  return unsent.kept.has(id) ? 'sync' : null;
}

// The cloud's list with this device's version of each record it changed and has not sent yet
// (`deviceRecords` holds them), in its place, and the records it made first. `matches`, when
// given, says which of the device's versions pass the list's filters.
export function withUnsent(cloudList, unsent, deviceRecords, matches = null) {
  if (unsent.kept.size === 0) return cloudList;
  const passes = (record) => !matches || matches(record);
  const mine = new Map(
    deviceRecords
      .filter((record) => unsent.kept.has(String(record.id)))
      .map((record) => [String(record.id), record]),
  );
  if (mine.size === 0) return cloudList;
  const inCloud = new Set();
  const shown = [];
  for (const record of cloudList) {
    const id = String(record.id);
    const version = mine.get(id);
    if (version) inCloud.add(id);
    if (!version) shown.push(record);
    else if (passes(version)) shown.push(version);
  }
  const made = [...mine.values()].filter((r) => !inCloud.has(String(r.id)) && passes(r));
  return [...made, ...shown];
}

// The records of a cloud list that may be written to the device's cache: not those whose
// writes wait, which the device's version must keep.
export function cacheableRecords(cloudList, unsent) {
  if (unsent.kept.size === 0 && unsent.deleted.size === 0) return cloudList;
  return cloudList.filter(
    (record) => !unsent.kept.has(String(record.id)) && !unsent.deleted.has(String(record.id)),
  );
}

// A small list from the cloud (categories, brands) as this device shows it, with the records
// it may cache; `readCached` reads the device's records when some writes wait.
async function classificationWithUnsent(collection, cloudList, readCached) {
  const waiting = await unsentChanges(collection);
  const device = waiting.kept.size > 0 ? await readCached() : [];
  return {
    list: withUnsent(cloudList, waiting, device),
    cacheable: cacheableRecords(cloudList, waiting),
  };
}

// The cloud's categories and brands as this device shows them, mirrored into the caches.
export async function adoptCloudClassifications(categories, brands) {
  const [shownCategories, shownBrands] = await Promise.all([
    classificationWithUnsent('categories', categories, getCachedCategories),
    classificationWithUnsent('brands', brands, getCachedBrands),
  ]);
  cacheCategories(shownCategories.cacheable);
  cacheBrands(shownBrands.cacheable);
  return [shownCategories.list, shownBrands.list];
}
