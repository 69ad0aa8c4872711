// Opening the counter over a simulated shop line, in Chromium, with the demo store's catalogue:
// - a first load of the whole catalogue (a device without caches): usable in under 4 s;
// - opening it again when nothing changed: under 1 MB over the line, usable in under 2 s;
// - opening it after 100 products were changed in the cloud: usable in under 2 s.
// "Usable" is the first product tile on screen, timed from the start of the navigation; the
// bytes are those that crossed the line (both ways) until then and for 2 s after. The same
// opening with the browser reporting no network (the caches alone, nothing over the line) is
// printed as well: what the page itself costs on this machine.
//
// Run by run.mjs, on the stack it started.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launchBrowser } from '../../e2e/support/browser.mjs';
import { PosCounterPage } from '../../e2e/pos/PosCounterPage.mjs';
import { DEMO } from './stack.mjs';

const probes = readFileSync(path.join(import.meta.dirname, '../pos-counter/probes.js'), 'utf8');
const LOAD_TIMEOUT_MS = 300000;
const SETTLE_MS = 2000;
const CHANGED = 100;

const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// The device database's catalogue revision (see catalogueCache.js), or null before one is stored.
function storedRevision(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open('vesk_store_cache');
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('settings')) return resolve(null);
          const read = db.transaction('settings').objectStore('settings').get('catalogue_revision');
          read.onsuccess = () => {
            db.close();
            resolve(read.result?.value?.revision ?? null);
          };
          read.onerror = () => resolve(null);
        };
        open.onerror = () => resolve(null);
      }),
  );
}

async function openCounter(context, stack, { offline = false } = {}) {
  const before = await stack.lineStats();
  const page = await context.newPage();
  if (offline) {
    await page.addInitScript(() =>
      Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false }),
    );
  }
  await page.addInitScript(probes);
  await page.goto(`${stack.serveUrl}/store/pos`);
  await page.waitForFunction(() => window.__posProbe.usableAt !== null, null, {
    timeout: LOAD_TIMEOUT_MS,
  });
  const usableMs = await page.evaluate(() => window.__posProbe.usableAt);
  await page.waitForTimeout(SETTLE_MS);
  const after = await stack.lineStats();
  const bytes = after.up - before.up + (after.down - before.down);
  return { page, usableMs, bytes, tiles: await page.getByTestId('product-tile').count() };
}

// Waits until the page has written the catalogue and its revision to the device database.
async function waitForStoredCatalogue(page) {
  const deadline = Date.now() + LOAD_TIMEOUT_MS;
  while ((await storedRevision(page)) === null) {
    if (Date.now() > deadline) throw new Error('the catalogue was never stored on the device');
    await page.waitForTimeout(500);
  }
}

// A device that has signed in but holds no catalogue: the database is removed from a page of
// the same origin that does not open it.
async function forgetDeviceCatalogue(context, serveUrl) {
  const page = await context.newPage();
  await page.goto(`${serveUrl}/manifest.json`);
  await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.deleteDatabase('vesk_store_cache');
        request.onsuccess = resolve;
        request.onerror = () => reject(request.error);
        request.onblocked = () => reject(new Error('the device database is still open'));
      }),
  );
  await page.close();
}

async function changeProducts(stack, count) {
  const { body } = await stack.direct.call('GET', '/v1/vendor/products');
  const products = body.products;
  for (let i = 0; i < count; i += 1) {
    const product = products[Math.floor((i * products.length) / count)];
    const answer = await stack.direct.call('PUT', `/v1/vendor/products/${product.id}`, {
      price: Number(product.price) + 1,
    });
    if (answer.status !== 200) throw new Error(`changing a product answered ${answer.status}`);
  }
}

function report(label, { usableMs, bytes, tiles }, { usableTarget, bytesTarget }) {
  const met = usableMs < usableTarget && (bytesTarget === undefined || bytes < bytesTarget);
  const limits = [`usable < ${seconds(usableTarget)}`];
  if (bytesTarget !== undefined) limits.push(`< ${megabytes(bytesTarget)}`);
  console.log(
    `  ${label}: usable in ${seconds(usableMs)}, ${megabytes(bytes)} over the line, ${tiles} tiles drawn` +
      ` (target ${limits.join(', ')}: ${met ? 'met' : 'missed'})`,
  );
}

// Prints the counter's figures.
export async function measureCounter(stack) {
  await stack.direct.signIn(DEMO);
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const signIn = new PosCounterPage(await context.newPage(), stack.serveUrl);
    await signIn.signIn(DEMO, { timeout: LOAD_TIMEOUT_MS });
    await waitForStoredCatalogue(signIn.page);
    await signIn.page.close();
    await forgetDeviceCatalogue(context, stack.serveUrl);

    const first = await openCounter(context, stack);
    await waitForStoredCatalogue(first.page);
    await first.page.close();
    const unchanged = await openCounter(context, stack);
    await unchanged.page.close();
    const caches = await openCounter(context, stack, { offline: true });
    await caches.page.close();
    await changeProducts(stack, CHANGED);
    const changed = await openCounter(context, stack);
    await changed.page.close();
    await context.close();

    report('first load of the whole catalogue', first, { usableTarget: 4000 });
    report('opened again, nothing changed', unchanged, {
      usableTarget: 2000,
      bytesTarget: 1e6,
    });
    report(`opened again after ${CHANGED} products changed`, changed, { usableTarget: 2000 });
    console.log(
      `  for comparison, opened from the caches with no network: usable in ${seconds(caches.usableMs)}`,
    );
  } finally {
    await browser.close();
  }
}
