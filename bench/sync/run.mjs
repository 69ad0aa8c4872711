// Synchronisation benchmark in Chromium against vesk-serve and a local vesk-cloud: a queue of
// 5,000 mixed writes (sales, due payments, cash entries, new categories and customers) laid down
// in the device store as the terminal records them, then one synchronisation, timed until the
// queue is empty, while keys are typed into the counter's search bar (keystroke-to-paint from
// the browser's Event Timing entries, see ../pos-counter/probes.js) at a fast cashier's pace.
// Targets: the queue drains in under 60 s; keystroke-to-paint p95 under 50 ms.
// Usage: node bench/sync/run.mjs [writes]   (default 5000)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { startStack } from '../../e2e/support/stack.mjs';
import { launchBrowser } from '../../e2e/support/browser.mjs';
import { PosCounterPage } from '../../e2e/pos/PosCounterPage.mjs';
import { cloudSession } from '../../e2e/pos/cloudApi.mjs';
import { deviceQueues } from '../../e2e/pos/deviceQueues.mjs';
import { queueWrites } from './queuedWrites.js';

const probes = readFileSync(path.join(import.meta.dirname, '../pos-counter/probes.js'), 'utf8');
const DRAIN_TIMEOUT_MS = 600000;

function percentile(samples, p) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)] ?? 0;
}

const ms = (value) => `${value.toFixed(1)} ms`;

// Records left in the device queues: [waiting, refused], or with `split` false only the total.
async function queueLeft(page, { split = false } = {}) {
  const counts = Object.values(await deviceQueues(page, { splitRefused: split }));
  if (!split) return counts.reduce((a, b) => a + b, 0);
  return counts.reduce(([w, r], [cw, cr]) => [w + cw, r + cr], [0, 0]);
}

// A fast cashier's pace: a key every 100 ms.
const KEY_INTERVAL_MS = 100;

const BASELINE_KEYS = 140;

// Key-to-paint samples of the keys typed since the last call.
async function takeKeySamples(page) {
  await page.waitForTimeout(500);
  return page.evaluate(() => {
    window.__posProbe.finish();
    const samples = window.__posProbe.keySamples;
    window.__posProbe.keySamples = [];
    return samples;
  });
}

// Types a word and deletes it, again and again, until `stop(typed)` says so; resolves with the
// number of keys typed.
async function type(page, stop) {
  const keys = ['b', 'a', 's', 'm', 'a', 't', 'i', ...Array(7).fill('Backspace')];
  let typed = 0;
  while (!stop(typed)) {
    await page.keyboard.press(keys[typed % keys.length]);
    await page.waitForTimeout(KEY_INTERVAL_MS);
    typed += 1;
  }
  return typed;
}

async function benchmark(total) {
  const stack = await startStack({ seedDemo: 200 });
  const browser = await launchBrowser();
  try {
    const cloud = await cloudSession(stack.cloudUrl, stack.demo);
    const products = (await cloud.products()).slice(0, 50);
    const { customer } = await cloud.post('/v1/vendor/customers', {
      name: 'Bench Credit Customer',
      phone: '7999999999',
    });
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    await context.addInitScript(probes);
    const page = await context.newPage();
    const counter = new PosCounterPage(page, stack.serveUrl);
    await counter.signIn(stack.demo);
    await page.getByTestId('product-tile').first().waitFor();

    const mix = await page.evaluate(queueWrites, { total, products, customer });
    await page.reload();
    await counter.waitReady();
    await counter.search.click();
    await page.evaluate(() => Object.assign(window.__posProbe, { mode: 'keys', keySamples: [] }));
    // The same typing with nothing to send first: what this machine gives the counter anyway.
    await type(page, (typed) => typed >= BASELINE_KEYS);
    const baseline = await takeKeySamples(page);

    await page.evaluate(() => {
      window.__longTasks = [];
      new PerformanceObserver((list) =>
        window.__longTasks.push(...list.getEntries().map((entry) => entry.duration)),
      ).observe({ type: 'longtask' });
    });
    const started = Date.now();
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    let drained = false;
    const typing = type(page, () => drained);
    while (!drained && Date.now() - started < DRAIN_TIMEOUT_MS) {
      await new Promise((r) => setTimeout(r, 1000));
      drained = (await queueLeft(page)) === 0;
    }
    const drainMs = Date.now() - started;
    drained = true;
    const left = await queueLeft(page, { split: true });
    const typed = await typing;
    const keys = await takeKeySamples(page);
    const longTasks = await page.evaluate(() => window.__longTasks);

    console.log(`\nSynchronisation of ${total.toLocaleString('en')} queued writes`);
    console.log(
      `  mix: ${Object.entries(mix)
        .map(([k, n]) => `${n} ${k}`)
        .join(', ')}`,
    );
    console.log(
      `  drained in ${(drainMs / 1000).toFixed(1)} s (target under 60 s); left waiting ${left[0]}, refused ${left[1]}`,
    );
    console.log(
      `  keystroke to paint while it ran, ${keys.length} of ${typed} keys: p50 ${ms(percentile(keys, 50))}, p95 ${ms(percentile(keys, 95))} (target p95 under 50 ms)`,
    );
    console.log(
      `  tasks over 50 ms on the page while it ran: ${longTasks.length}, longest ${ms(Math.max(0, ...longTasks))}, together ${ms(longTasks.reduce((a, b) => a + b, 0))}`,
    );
    console.log(
      `  keystroke to paint before it, nothing to send, ${baseline.length} keys: p50 ${ms(percentile(baseline, 50))}, p95 ${ms(percentile(baseline, 95))}`,
    );
    await context.close();
  } finally {
    await browser.close();
    await stack.close();
  }
}

await benchmark(Number(process.argv[2]) || 5000);
