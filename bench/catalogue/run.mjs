// Catalogue benchmark against vesk-serve and vesk-cloud with the demo store:
// - the cloud's product list with a search that matches few products (the target: under 50 ms);
// - in Chromium, the product page's first rows from the caches (target: under 1 s), keystroke to
//   rows on screen while typing searches (target: p95 under 100 ms), and how long the cloud's
//   answer to each search takes to arrive.
// Usage: node bench/catalogue/run.mjs [productCounts...]   (default: 100000)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launchBrowser } from '../../e2e/support/browser.mjs';
import { startStack } from '../../e2e/support/stack.mjs';
import { ProductCatalogScreen, signIn } from '../../e2e/catalogue/screens.mjs';

const probes = readFileSync(path.join(import.meta.dirname, 'probes.js'), 'utf8');
const CLOUD_SEARCHES = 100;
const LOADS = 3;
const LOAD_TIMEOUT_MS = 300000;
// Searches typed letter by letter, each from an empty box: a narrowing word, a SKU, a barcode.
const TYPED = ['basmati', 'DM-04321', '89000000123', 'green tea large', 'usb'];

function percentile(samples, p) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const ms = (value) => `${value.toFixed(1)} ms`;
const spread = (samples) =>
  `p50 ${ms(percentile(samples, 50))}, p95 ${ms(percentile(samples, 95))}, max ${ms(Math.max(...samples))}`;

async function cloudToken(stack) {
  const answer = await fetch(`${stack.cloudUrl}/v1/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify(stack.demo),
  });
  return (await answer.json()).token;
}

// Wall time of GET /v1/vendor/products?search=<term> from this process, answer read whole.
async function timeCloudSearch(stack, token, term) {
  const started = performance.now();
  const answer = await fetch(
    `${stack.cloudUrl}/v1/vendor/products?search=${encodeURIComponent(term)}`,
    { headers: { Accept: 'application/json', Authorization: `Bearer ${token}` } },
  );
  const body = await answer.json();
  return { ms: performance.now() - started, count: body.products.length };
}

async function cloudSearches(stack, productCount) {
  const token = await cloudToken(stack);
  const times = [];
  let matched = 0;
  for (let i = 0; i < CLOUD_SEARCHES; i += 1) {
    const number = 1 + ((i * 7919) % productCount);
    // Alternately a SKU and the end of a barcode, each matching one or a few products.
    const term =
      i % 2 ? `DM-${String(number).padStart(6, '0')}` : `${String(number).padStart(9, '0')}`;
    const { ms: took, count } = await timeCloudSearch(stack, token, term);
    times.push(took);
    matched += count;
  }
  const whole = await timeCloudSearch(stack, token, '');
  return { times, matched, whole };
}

async function cachedProductCount(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open('vesk_store_cache');
        open.onsuccess = () => {
          const request = open.result.transaction('products').objectStore('products').count();
          request.onsuccess = () => {
            open.result.close();
            resolve(request.result);
          };
          request.onerror = () => resolve(-1);
        };
        open.onerror = () => resolve(-1);
      }),
  );
}

// Navigation start to the first product row, the page online (cloud asked too) or offline.
async function firstRows(context, serveUrl, { offline }) {
  const page = await context.newPage();
  if (offline)
    await page.addInitScript(() =>
      Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false }),
    );
  await page.addInitScript(probes);
  await page.goto(`${serveUrl}/store/products`);
  await page.waitForFunction(() => window.__catalogueProbe.firstRowsAt !== null, null, {
    timeout: LOAD_TIMEOUT_MS,
  });
  const at = await page.evaluate(() => window.__catalogueProbe.firstRowsAt);
  await page.close();
  return at;
}

async function medianFirstRows(context, serveUrl, options) {
  const times = [];
  for (let i = 0; i < LOADS; i += 1) times.push(await firstRows(context, serveUrl, options));
  return percentile(times, 50);
}

// Types every search letter by letter with the cloud answering; answers the key-to-paint
// samples and how long the cloud's answer to each whole word took in the browser.
async function typing(context, serveUrl) {
  const page = await context.newPage();
  await page.addInitScript(probes);
  const screen = new ProductCatalogScreen(page, serveUrl);
  await screen.open();
  await screen.rows.first().waitFor({ timeout: LOAD_TIMEOUT_MS });
  // The whole list from the cloud is in and mirrored before typing starts.
  await page.waitForLoadState('networkidle', { timeout: LOAD_TIMEOUT_MS });
  // The answer for each whole word: the requests for its first letters are cancelled by the
  // next key press, so only the last one is awaited and timed.
  const wordAnswer = (word) =>
    page.waitForResponse(
      (response) => new URL(response.url()).searchParams.get('search') === word,
      { timeout: LOAD_TIMEOUT_MS },
    );
  const requestTimes = [];
  await screen.search.click();
  await page.evaluate(() => (window.__catalogueProbe.measuring = true));
  for (const word of TYPED) {
    const answered = wordAnswer(word);
    for (const ch of word) await page.keyboard.press(ch === ' ' ? 'Space' : ch);
    const response = await answered;
    await response.finished();
    requestTimes.push(response.request().timing().responseEnd);
    await page.waitForTimeout(300);
    for (let i = 0; i < word.length; i += 1) await page.keyboard.press('Backspace');
    await page.waitForTimeout(300);
  }
  await page.waitForTimeout(1000);
  const keys = await page.evaluate(() => window.__catalogueProbe.finish());
  await page.close();
  return { keys, requestTimes };
}

async function benchmark(productCount, browser) {
  // Seeding 100,000 products takes longer than the default start allows on a busy machine.
  const stack = await startStack({ seedDemo: productCount, cloudStartMs: 900000 });
  try {
    const cloud = await cloudSearches(stack, productCount);

    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await signIn(page, stack.serveUrl, stack.demo);
    const screen = new ProductCatalogScreen(page, stack.serveUrl);
    await screen.open();
    const deadline = Date.now() + LOAD_TIMEOUT_MS;
    while ((await cachedProductCount(page)) < productCount && Date.now() < deadline)
      await page.waitForTimeout(500);
    await page.close();

    const offline = await medianFirstRows(context, stack.serveUrl, { offline: true });
    const online = await medianFirstRows(context, stack.serveUrl, { offline: false });
    const { keys, requestTimes } = await typing(context, stack.serveUrl);
    await context.close();

    console.log(`\n${productCount.toLocaleString('en')} products`);
    console.log(
      `  cloud: GET /v1/vendor/products?search=<SKU or barcode part>, ${cloud.times.length} searches (${cloud.matched} products matched): ${spread(cloud.times)}`,
    );
    console.log(
      `  cloud: the whole list (${cloud.whole.count} products) once: ${ms(cloud.whole.ms)}`,
    );
    console.log(`  first rows from the caches, offline (median of ${LOADS}): ${ms(offline)}`);
    console.log(
      `  first rows from the caches, cloud asked at once (median of ${LOADS}): ${ms(online)}`,
    );
    console.log(`  keystroke to rows on screen, ${keys.length} keys: ${spread(keys)}`);
    console.log(
      `  cloud answer to each typed word in the page, ${requestTimes.length} words: ${spread(requestTimes)}`,
    );
  } finally {
    await stack.close();
  }
}

const counts = process.argv.slice(2).map(Number).filter(Boolean);
const browser = await launchBrowser();
try {
  for (const count of counts.length ? counts : [100000]) await benchmark(count, browser);
} finally {
  await browser.close();
}
