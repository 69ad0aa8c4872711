// Two timings of vesk-serve, each the median of ten runs:
//   start: from spawning vesk-serve to its first 200 for the start page;
//   cold load: /login in headless Chromium with an empty cache, navigation start to load event.
// Usage: node bench/serve-timing.mjs <vesk-serve binary>
import { spawn } from 'node:child_process';
import http from 'node:http';
import { launchBrowser } from '../e2e/support/browser.mjs';
import { freePort } from '../e2e/support/stack.mjs';

const RUNS = 10;
const binary = process.argv[2];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function statusOf(url) {
  return new Promise((resolve) => {
    http
      .get(url, (res) => {
        res.resume();
        resolve(res.statusCode);
      })
      .on('error', () => resolve(0));
  });
}

async function startOnce() {
  const port = await freePort();
  const began = process.hrtime.bigint();
  const child = spawn(binary, ['--port', String(port)], { stdio: 'ignore' });
  while ((await statusOf(`http://127.0.0.1:${port}/login`)) !== 200);
  const elapsed = Number(process.hrtime.bigint() - began) / 1e6;
  await new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
  return elapsed;
}

async function coldLoads(url) {
  const browser = await launchBrowser();
  const times = [];
  for (let i = 0; i < RUNS; i += 1) {
    const context = await browser.newContext(); // a fresh profile: empty HTTP cache
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'load' });
    times.push(
      await page.evaluate(() => {
        const [navigation] = performance.getEntriesByType('navigation');
        return navigation.loadEventStart - navigation.startTime;
      }),
    );
    await context.close();
  }
  await browser.close();
  return times;
}

const starts = [];
for (let i = 0; i < RUNS; i += 1) starts.push(await startOnce());

const port = await freePort();
const server = spawn(binary, ['--port', String(port)], { stdio: 'ignore' });
while ((await statusOf(`http://127.0.0.1:${port}/login`)) !== 200);
const loads = await coldLoads(`http://127.0.0.1:${port}/login`);
server.kill('SIGTERM');

console.log(`start to first 200: median ${median(starts).toFixed(1)} ms (target < 50 ms)`);
console.log(`cold load of /login: median ${median(loads).toFixed(1)} ms (target < 300 ms)`);
