// Runs inside Chromium: times the offline store and the emulator's product search over a large
// catalogue and answers window.runBenchmark(count) with the figures.
import { offlineApiRouter } from '../../resources/js/core/offline/offlineApiRouter.js';
import {
  cacheProducts,
  findCachedProducts,
  getCachedProducts,
  initDb,
} from '../../resources/js/core/offline/offlineStore.js';
import { generateProducts } from './productGenerator.js';
import { rawWriteAndRead } from './rawIndexedDb.js';

const SEARCHES = ['masala', 'sku-0999', '890000000700', 'pack of 6 9999', 'paneer', 'zzz-none'];

function waitForProductWrites(db) {
  return new Promise((resolve, reject) => {
    const request = db.transaction('products', 'readonly').objectStore('products').count();
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function timed(run) {
  const start = performance.now();
  const result = await run();
  return { ms: performance.now() - start, result };
}

async function main(count) {
  const products = generateProducts(count);
  const db = await initDb();
  const write = await timed(async () => {
    await cacheProducts(products, true);
    return waitForProductWrites(db);
  });
  const read = await timed(() => getCachedProducts());
  const searches = [];
  for (const term of SEARCHES) {
    const url = `/v1/vendor/products?search=${encodeURIComponent(term)}`;
    const { ms, result } = await timed(() => offlineApiRouter({ method: 'get', url }));
    searches.push({ term, ms, matches: result.products.length });
  }
  const copyAll = await timed(() => findCachedProducts(() => true));
  const raw = await rawWriteAndRead(products);
  return {
    count,
    raw,
    copyAllMs: copyAll.ms,
    writeMs: write.ms,
    stored: write.result,
    readMs: read.ms,
    read: read.result.length,
    searches,
  };
}

window.runBenchmark = (count) => main(count);
