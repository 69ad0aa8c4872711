// The service worker in a real Chromium: the shell and the bundle keep working when the local
// server is gone, and an unknown page falls back to the cached shell or the offline text.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from '../support/browser.mjs';
import { startServe } from './serve.mjs';

const OFFLINE_TEXT = 'Vesk is currently offline. Please reconnect to sync latest records.';

describe('service worker', () => {
  let serve;
  let browser;
  let page;

  before(async () => {
    serve = await startServe();
    browser = await launchBrowser();
    page = await (await browser.newContext()).newPage();
    await page.goto(`${serve.url}/login`);
    // Registered here as the front-end does after the load event, so this test does not
    // depend on the front-end's start-up.
    await page.evaluate(async () => {
      await navigator.serviceWorker.register('/sw.js');
      await navigator.serviceWorker.ready;
    });
    await page.reload(); // now controlled: the page and its bundle go through the worker
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  });

  after(async () => {
    await browser?.close();
    await serve?.stop();
  });

  test('pre-caches the shell files and caches the bundle it served', async () => {
    const cached = await page.evaluate(async () => {
      const cache = await caches.open('vesk-offline-v2');
      return (await cache.keys()).map((request) => new URL(request.url).pathname);
    });
    for (const path of [
      '/offline-shell',
      '/manifest.json',
      '/img/favicon.png',
      '/img/logo.png',
      '/img/logo-trans.png',
      '/login',
    ])
      assert.ok(cached.includes(path), `${path} missing from ${cached}`);
    assert.ok(
      cached.some((path) => /^\/build\/assets\/main-.*\.js$/.test(path)),
      `bundle missing from ${cached}`,
    );
    assert.ok(
      cached.some((path) => /^\/build\/assets\/app-.*\.css$/.test(path)),
      `stylesheet missing from ${cached}`,
    );
  });

  test('a missing bundle file is answered 404 and never cached', async () => {
    const status = await page.evaluate(
      async () => (await fetch('/build/assets/gone-00000000.js')).status,
    );
    assert.equal(status, 404);
    const cached = await page.evaluate(
      async () => !!(await caches.match('/build/assets/gone-00000000.js')),
    );
    assert.equal(cached, false);
  });

  test('with the server gone, a visited page loads from the cache with its bundle', async () => {
    await serve.stop();
    const bundleStatuses = [];
    page.on('response', (response) => {
      if (response.url().includes('/build/assets/')) bundleStatuses.push(response.status());
    });
    await page.reload();
    assert.match(await page.content(), /<div id="root">/);
    assert.ok(
      bundleStatuses.length >= 2 && bundleStatuses.every((status) => status === 200),
      `${bundleStatuses}`,
    );
    const styled = await page.evaluate(
      () => document.styleSheets.length > 0 && getComputedStyle(document.body).minHeight !== '0px',
    );
    assert.ok(styled, 'stylesheet not applied offline');
  });

  test('with the server gone, an unvisited page gets the cached shell', async () => {
    await page.goto(`${serve.url}/store/never-visited`);
    assert.match(await page.content(), /<div id="root">/);
  });

  test('with the server gone and nothing cached, the offline text is shown', async () => {
    await page.evaluate(() => caches.delete('vesk-offline-v2'));
    await page.goto(`${serve.url}/store/pos`);
    assert.equal((await page.textContent('body')).trim(), OFFLINE_TEXT);
  });
});
