// Offline store benchmark in Chromium: cacheProducts of 100,000 products with replace, the full
// read, and the emulator's product search over them. Prints the figures against the targets.
// Usage: node bench/offline-store/run.mjs [productCount]
import path from 'node:path';
import { createServer } from 'vite';
import { launchBrowser } from '../../e2e/support/browser.mjs';
import { freePort } from '../../e2e/support/stack.mjs';

const load = (await import('node:os')).loadavg()[0];
const repoRoot = path.resolve(import.meta.dirname, '../..');
const count = Number(process.argv[2] ?? 100_000);
const TARGETS = { writeMs: 5000, readMs: 1000, searchMs: 100 };

const port = await freePort();
const server = await createServer({
  configFile: false,
  root: repoRoot,
  logLevel: 'warn',
  server: { port, strictPort: true, host: '127.0.0.1' },
});
await server.listen();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error));
  await page.goto(`http://127.0.0.1:${port}/bench/offline-store/index.html`);
  await page.waitForFunction(() => typeof window.runBenchmark === 'function');
  const result = await page.evaluate((n) => window.runBenchmark(n), count);

  const verdict = (ms, target) =>
    `${ms.toFixed(0)} ms (target < ${target} ms) ${ms < target ? 'ok' : 'OVER'}`;
  console.log(`machine load average: ${load.toFixed(1)}`);
  console.log(`products: ${result.count}, stored ${result.stored}, read back ${result.read}`);
  console.log(
    `cacheProducts(replace) until committed: ${verdict(result.writeMs, TARGETS.writeMs)}`,
  );
  console.log(`getCachedProducts:                      ${verdict(result.readMs, TARGETS.readMs)}`);
  const ratio = (ours, peer) =>
    `${(ours / peer).toFixed(2)}x bare IndexedDB (${peer.toFixed(0)} ms)`;
  console.log(`write vs peer: ${ratio(result.writeMs, result.raw.writeMs)}`);
  console.log(`read vs peer:  ${ratio(result.readMs, result.raw.readMs)}`);
  console.log(`copy of all products from the in-memory copy: ${result.copyAllMs.toFixed(0)} ms`);
  const [first, ...rest] = result.searches;
  console.log(
    `first search "${first.term}" (loads the in-memory copy, ${first.matches} matches): ${first.ms.toFixed(0)} ms`,
  );
  for (const { term, ms, matches } of rest) {
    console.log(`search "${term}" (${matches} matches): ${verdict(ms, TARGETS.searchMs)}`);
  }
} finally {
  await browser.close();
  await server.close();
}
