// Store books at scale: a demo store with 50,000 orders and 20,000 customers (vesk-cloud
// --seed-demo with --seed-orders and --seed-customers), the sales register, the customer book
// and the cash drawer in Chromium against vesk-serve. Prints, per page, the time to its first
// rows (first visit and revisits), the rows drawn against the rows loaded, the time from the
// last keystroke of a search to its rows, and whether an older search answer was ever shown
// after a newer one (the older answers are held back on purpose); and the cloud's own answer
// times and sizes. Target: first rows under 1 s; no older answer after a newer one.
// Usage: node bench/books/run.mjs [orders] [customers]   (default: 50000 20000)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { startStack } from '../../e2e/support/stack.mjs';
import { launchBrowser } from '../../e2e/support/browser.mjs';
import { PosCounterPage } from '../../e2e/pos/PosCounterPage.mjs';

const ORDERS = Number(process.argv[2] ?? 50000);
const CUSTOMERS = Number(process.argv[3] ?? 20000);
const REVISITS = 3;
const probes = readFileSync(path.join(import.meta.dirname, 'probes.js'), 'utf8');

const PAGES = [
  { name: 'sales register', route: '/store/sales', table: 'Invoices', search: 'INV-HIST-00012' },
  { name: 'customer book', route: '/store/dues', table: 'Customers', search: 'rekha sax' },
  {
    name: 'cash drawer',
    route: '/store/transactions',
    table: 'Cash transactions',
    search: 'pos sale inv-hist-0004',
  },
];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (value) => `${Math.round(value)} ms`;

async function apiTimes(stack, token) {
  const paths = [
    '/v1/vendor/orders',
    '/v1/vendor/orders?search=INV-HIST-00012',
    '/v1/vendor/customers',
    '/v1/vendor/customers?search=rekha',
    '/v1/vendor/transactions',
  ];
  const rows = [];
  for (const apiPath of paths) {
    const times = [];
    let bytes = 0;
    for (let i = 0; i < 5; i += 1) {
      const start = performance.now();
      const res = await fetch(`${stack.cloudUrl}${apiPath}`, {
        headers: { Accept: 'application/json', Authorization: `Bearer ${token}` },
      });
      bytes = (await res.arrayBuffer()).byteLength;
      times.push(performance.now() - start);
    }
    rows.push(
      `  GET ${apiPath}: ${ms(median(times))} median of 5, ${Math.round(bytes / 1024)} KiB`,
    );
  }
  return rows;
}

async function visit(context, spec) {
  const page = await context.newPage();
  await page.addInitScript(probes);
  await page.goto(`${context.serveUrl}${spec.route}`);
  const at = await page.waitForFunction((label) => window.__books.firstRowAt[label], spec.table, {
    timeout: 60000,
  });
  return { page, firstRowMs: await at.jsonValue() };
}

// Types the search a key at a time while the answers to every shorter text are held back until
// after the full text's answer, then reads which answers the table showed, in order.
async function staleCheck(page, spec) {
  const held = [];
  await page.route('**/api/v1/vendor/**', async (route) => {
    const search = new URL(route.request().url()).searchParams.get('search') ?? '';
    if (search && search !== spec.search) {
      held.push(route);
      return;
    }
    await route.continue();
  });
  const box = page.getByRole('searchbox');
  await box.click();
  await page.evaluate((label) => (window.__books.firstRows[label] = []), spec.table);
  const started = performance.now();
  await box.pressSequentially(spec.search, { delay: 40 });
  const typed = performance.now();
  await page.waitForFunction(
    ([label, text]) => {
      const rows = [...document.querySelectorAll(`table[aria-label="${label}"] tbody tr`)];
      return rows.length > 0 && rows.every((r) => r.textContent.toLowerCase().includes(text));
    },
    [spec.table, spec.search.toLowerCase()],
    { timeout: 30000 },
  );
  const shown = performance.now();
  const finalRows = await page.evaluate(
    (label) => window.__books.firstRows[label].at(-1),
    spec.table,
  );
  for (const route of held) await route.continue().catch(() => {});
  await page.waitForTimeout(1500);
  const after = await page.evaluate((label) => window.__books.firstRows[label], spec.table);
  const olderShownAfter = after.slice(after.lastIndexOf(finalRows) + 1).length;
  await page.unroute('**/api/v1/vendor/**');
  return {
    keystrokes: spec.search.length,
    typingMs: typed - started,
    lastKeyToRowsMs: shown - typed,
    heldAnswers: held.length,
    olderShownAfter,
  };
}

// Waits until the page has run no long task for 2 s (at most 60 s): a counter just opened keeps
// writing the cloud's lists (20,000 customers here) into the device's caches for some seconds.
function settled(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const deadline = performance.now() + 60000;
        let last = performance.now();
        new PerformanceObserver(() => (last = performance.now())).observe({ type: 'longtask' });
        (function check() {
          const now = performance.now();
          if (now - last >= 2000 || now > deadline) resolve();
          else setTimeout(check, 200);
        })();
      }),
  );
}

async function rowCounts(page, spec) {
  const drawn = await page.locator(`table[aria-label="${spec.table}"] tbody tr`).count();
  const footer = await page.getByText(/^Showing \d+ to \d+ of \d+ records$/).textContent();
  return { drawn, loaded: Number(/of (\d+) records/.exec(footer)[1]) };
}

async function main() {
  console.log(`Seeding the demo store: ${ORDERS} orders, ${CUSTOMERS} customers ...`);
  const seedStart = performance.now();
  const stack = await startStack({
    seedDemo: 200,
    seedHistory: { orders: ORDERS, customers: CUSTOMERS },
    cloudStartMs: 900000,
  });
  console.log(`  seeded and listening after ${ms(performance.now() - seedStart)}`);
  const browser = await launchBrowser();
  try {
    const login = await fetch(`${stack.cloudUrl}/v1/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
      body: JSON.stringify(stack.demo),
    });
    const { token } = await login.json();
    console.log('Cloud answers (direct):');
    for (const line of await apiTimes(stack, token)) console.log(line);

    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    context.serveUrl = stack.serveUrl;
    // Each context signs in at the counter, which is closed once it has cached the cloud's lists:
    // the pages are measured as a person at one window opens them, not beside a counter still
    // writing its caches in another tab.
    const counter = new PosCounterPage(await context.newPage(), stack.serveUrl);
    await counter.signIn(stack.demo, { timeout: 120000 });
    await settled(counter.page);
    await counter.page.close();
    // The app's service worker makes the list requests, out of reach of page.route: the search
    // check holds answers back in a context without it.
    const searching = await browser.newContext({
      viewport: { width: 1440, height: 900 },
      serviceWorkers: 'block',
    });
    searching.serveUrl = stack.serveUrl;
    const searchingCounter = new PosCounterPage(await searching.newPage(), stack.serveUrl);
    await searchingCounter.signIn(stack.demo, { timeout: 120000 });
    await settled(searchingCounter.page);
    await searchingCounter.page.close();

    console.log('Pages in Chromium (first rows: from navigation start):');
    let worst = 0;
    let stale = 0;
    let unheld = 0; // searches whose older answers could not be held back: nothing was shown
    for (const spec of PAGES) {
      const first = await visit(context, spec);
      await first.page.close();
      const again = [];
      let last = null;
      for (let i = 0; i < REVISITS; i += 1) {
        await last?.page.close();
        last = await visit(context, spec);
        again.push(last.firstRowMs);
      }
      await last.page.waitForTimeout(1500); // the cloud's answer replaces the cached rows
      const counts = await rowCounts(last.page, spec);
      await last.page.close();
      const searchPage = (await visit(searching, spec)).page;
      const search = await staleCheck(searchPage, spec);
      await searchPage.close();
      worst = Math.max(worst, first.firstRowMs, ...again);
      stale += search.olderShownAfter;
      if (search.heldAnswers === 0) unheld += 1;
      console.log(
        `  ${spec.name}: first rows ${ms(first.firstRowMs)} on the first visit, ` +
          `${ms(median(again))} median of ${REVISITS} revisits; ${counts.drawn} rows drawn of ` +
          `${counts.loaded} loaded; search "${spec.search}" (${search.keystrokes} keys in ` +
          `${ms(search.typingMs)}): rows ${ms(search.lastKeyToRowsMs)} after the last key, ` +
          `${search.heldAnswers} older answers held back and released, ` +
          `${search.olderShownAfter} shown after the newest`,
      );
    }
    const staleVerdict = unheld ? 'NOT measured' : stale === 0 ? 'met' : 'NOT met';
    console.log(
      `Target first rows under 1 s: worst ${ms(worst)} -> ${worst < 1000 ? 'met' : 'NOT met'}; ` +
        `older answers shown after a newer one: ${stale} -> ${staleVerdict}`,
    );
  } finally {
    await browser.close();
    await stack.close();
  }
}

await main();
