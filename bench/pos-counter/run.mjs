// Counter benchmark in Chromium against vesk-serve and vesk-cloud with the demo store:
// time to a usable counter (from the cloud and from the caches), keystroke-to-paint in the
// search bar and scan-to-cart-line (both from the browser's Event Timing entries, see probes.js),
// at 1,000 and 100,000 products.
// Usage: node bench/pos-counter/run.mjs [productCounts...]   (default: 1000 100000)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { startStack } from '../../e2e/support/stack.mjs';
import { launchBrowser } from '../../e2e/support/browser.mjs';
import { PosCounterPage } from '../../e2e/pos/PosCounterPage.mjs';
import { cloudSession } from '../../e2e/pos/cloudApi.mjs';

const probes = readFileSync(path.join(import.meta.dirname, 'probes.js'), 'utf8');
const KEYSTROKES = 200;
const SCANS = 200;
const LOADS = 3;
const LOAD_TIMEOUT_MS = 180000;

function percentile(samples, p) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const ms = (value) => `${value.toFixed(1)} ms`;

async function timeToUsable(context, serveUrl, { fromCaches }) {
  const page = await context.newPage();
  if (fromCaches) {
    await page.addInitScript(() =>
      Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false }),
    );
  }
  await page.addInitScript(probes);
  await page.goto(`${serveUrl}/store/pos`);
  await page.waitForFunction(() => window.__posProbe.usableAt !== null, null, {
    timeout: LOAD_TIMEOUT_MS,
  });
  const usableAt = await page.evaluate(() => window.__posProbe.usableAt);
  await page.close();
  return usableAt;
}

async function medianLoad(context, serveUrl, options) {
  const times = [];
  for (let i = 0; i < LOADS; i += 1) times.push(await timeToUsable(context, serveUrl, options));
  return percentile(times, 50);
}

// Resolves once the page's product cache holds `count` records (the refresh after a load).
async function waitForCachedProducts(page, count) {
  await page.waitForFunction(
    (expected) =>
      new Promise((resolve) => {
        const open = indexedDB.open('vesk_store_cache');
        open.onsuccess = () => {
          const request = open.result.transaction('products').objectStore('products').count();
          request.onsuccess = () => {
            open.result.close();
            resolve(request.result === expected);
          };
          request.onerror = () => resolve(false);
        };
        open.onerror = () => resolve(false);
      }),
    count,
    { timeout: 300000, polling: 500 },
  );
}

async function keystrokes(page, counter) {
  await counter.search.click();
  await page.evaluate(() => Object.assign(window.__posProbe, { mode: 'keys', keySamples: [] }));
  const word = 'basmati';
  let typed = 0;
  while (typed < KEYSTROKES) {
    for (const ch of word) {
      await page.keyboard.press(ch);
      typed += 1;
    }
    for (let i = 0; i < word.length; i += 1) {
      await page.keyboard.press('Backspace');
      typed += 1;
    }
  }
  await page.waitForTimeout(500);
  return page.evaluate(() => {
    window.__posProbe.finish();
    return window.__posProbe.keySamples;
  });
}

async function scans(page, counter, codes) {
  await page.evaluate(() => Object.assign(window.__posProbe, { mode: 'scan', scanSamples: [] }));
  for (const code of codes) await counter.scan(code);
  await page.waitForTimeout(500);
  return page.evaluate(() => {
    window.__posProbe.finish();
    return window.__posProbe.scanSamples;
  });
}

async function benchmark(productCount, browser) {
  const stack = await startStack({ seedDemo: productCount });
  try {
    const cloud = await cloudSession(stack.cloudUrl, stack.demo);
    const products = await cloud.products();
    const codes = Array.from(
      { length: SCANS },
      (_, i) => products[(i * 7919) % products.length].barcode,
    );

    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const signIn = new PosCounterPage(await context.newPage(), stack.serveUrl);
    await signIn.signIn(stack.demo, { timeout: LOAD_TIMEOUT_MS });
    await waitForCachedProducts(signIn.page, products.length);
    await signIn.page.close();

    // The loads from the caches come first: a load from the cloud rewrites the whole product
    // cache after its first paint, and a page closed meanwhile leaves that write to be undone,
    // which a following load would wait for.
    const fromCaches = await medianLoad(context, stack.serveUrl, { fromCaches: true });
    const fromCloud = await medianLoad(context, stack.serveUrl, { fromCaches: false });

    // Typing and scanning are measured on a counter loaded from the caches: after a load from
    // the cloud the page rewrites the whole product cache, which is measured by the load itself.
    const page = await context.newPage();
    await page.addInitScript(() =>
      Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false }),
    );
    await page.addInitScript(probes);
    const counter = new PosCounterPage(page, stack.serveUrl);
    await counter.open({ timeout: LOAD_TIMEOUT_MS });
    await page.getByTestId('product-tile').first().waitFor();
    await page.waitForTimeout(1000);
    const keys = await keystrokes(page, counter);
    await counter.search.fill('');
    const scanned = await scans(page, counter, codes);
    await context.close();

    console.log(`\n${productCount.toLocaleString('en')} products (${products.length} served)`);
    console.log(`  usable counter, from the cloud (median of ${LOADS}): ${ms(fromCloud)}`);
    console.log(`  usable counter, from the caches (median of ${LOADS}): ${ms(fromCaches)}`);
    console.log(
      `  keystroke to paint, ${keys.length} keys: p50 ${ms(percentile(keys, 50))}, p95 ${ms(percentile(keys, 95))}`,
    );
    console.log(
      `  scan to cart line, ${scanned.length} scans: p50 ${ms(percentile(scanned, 50))}, p95 ${ms(percentile(scanned, 95))}`,
    );
  } finally {
    await stack.close();
  }
}

const counts = process.argv.slice(2).map(Number).filter(Boolean);
const browser = await launchBrowser();
try {
  for (const count of counts.length ? counts : [1000, 100000]) await benchmark(count, browser);
} finally {
  await browser.close();
}
