// Two timings of vesk-serve, each the median of ten runs:
//   start: from spawning vesk-serve to its first 200 for the start page;
//   cold load: /login in headless Chromium with an empty cache, navigation start to load event;
//   with it, for information, navigation start to the first paint with content (the sign-in card).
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
  const loads = [];
  const paints = [];
  for (let i = 0; i < RUNS; i += 1) {
    const context = await browser.newContext(); // a fresh profile: empty HTTP cache
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length);
    const [load, paint] = await page.evaluate(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      const [contentful] = performance.getEntriesByName('first-contentful-paint');
      return [navigation.loadEventStart, contentful.startTime].map((t) => t - navigation.startTime);
    });
    loads.push(load);
    paints.push(paint);
    await context.close();
  }
  await browser.close();
  return { loads, paints };
}

const starts = [];
for (let i = 0; i < RUNS; i += 1) starts.push(await startOnce());

const port = await freePort();
const server = spawn(binary, ['--port', String(port)], { stdio: 'ignore' });
while ((await statusOf(`http://127.0.0.1:${port}/login`)) !== 200);
const { loads, paints } = await coldLoads(`http://127.0.0.1:${port}/login`);
server.kill('SIGTERM');

console.log(`start to first 200: median ${median(starts).toFixed(1)} ms (target < 50 ms)`);
console.log(`cold load of /login: median ${median(loads).toFixed(1)} ms (target < 300 ms)`);
console.log(`  first contentful paint: median ${median(paints).toFixed(1)} ms`);
