// The service worker's handlers run against an in-memory Cache API and a scripted network.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, test, vi } from 'vitest';
import { serviceWorkerFrom } from '../cmake/embed-assets.mjs';

const source = readFileSync(path.join(import.meta.dirname, 'sw.js'), 'utf8');
const ORIGIN = 'http://127.0.0.1:7890';

function fakeCaches() {
  const stores = new Map();
  const keyOf = (request) =>
    typeof request === 'string' ? new URL(request, ORIGIN).href : request.url;
  const open = async (name) => {
    if (!stores.has(name)) stores.set(name, new Map());
    const store = stores.get(name);
    return {
      put: async (request, response) => void store.set(keyOf(request), response),
      addAll: async (urls) => {
        for (const url of urls) store.set(keyOf(url), new Response(`pre-cached ${url}`));
      },
    };
  };
  const match = async (request) => {
    for (const store of stores.values()) {
      const found = store.get(keyOf(request));
      if (found) return found.clone();
    }
    return undefined;
  };
  return {
    stores,
    api: {
      open,
      match,
      keys: async () => [...stores.keys()],
      delete: async (name) => stores.delete(name),
    },
  };
}

// Loads sw.js (or the given worker text) with its own globals; `network(url)` returns a Response
// or throws.
function loadWorker(network, workerSource = source) {
  const listeners = {};
  const caches = fakeCaches();
  const self = {
    addEventListener: (type, listener) => (listeners[type] = listener),
    skipWaiting: vi.fn(async () => {}),
    clients: { claim: vi.fn(async () => {}) },
  };
  const fetch = vi.fn(async (request) =>
    network(typeof request === 'string' ? request : request.url),
  );
  const console = { warn: vi.fn() };
  new Function('self', 'caches', 'fetch', 'console', workerSource)(
    self,
    caches.api,
    fetch,
    console,
  );

  const dispatch = async (type, extra = {}) => {
    const pending = [];
    let answer;
    listeners[type]({
      ...extra,
      waitUntil: (promise) => pending.push(promise),
      respondWith: (promise) => (answer = promise),
    });
    await Promise.all(pending);
    return answer;
  };
  const request = (path, { method = 'GET', mode = 'cors' } = {}) => ({
    url: new URL(path, ORIGIN).href,
    method,
    mode,
  });
  return { self, caches, fetch, console, dispatch, request };
}

const ok = (body) => new Response(body, { status: 200 });
const offline = () => {
  throw new TypeError('Failed to fetch');
};

describe('install and activate', () => {
  const SHELL_LIST = [
    '/offline-shell',
    '/manifest.json',
    '/img/favicon.png',
    '/img/logo.png',
    '/img/logo-trans.png',
  ];
  const BUILD = [
    '/build/assets/main-AAAAAAAA.js',
    '/build/assets/inter-latin-wght-normal-BBBBBBBB.woff2',
    '/build/assets/noto-sans-bengali-bengali-wght-normal-CCCCCCCC.woff2',
  ];
  test.each([
    ['as written', source, SHELL_LIST],
    [
      'as embedded, with the build fonts',
      serviceWorkerFrom(source, BUILD),
      [...SHELL_LIST, BUILD[1], BUILD[2]],
    ],
  ])('pre-caches the shell list %s and activates at once', async (_, workerSource, expected) => {
    const worker = loadWorker(offline, workerSource);
    await worker.dispatch('install');
    expect(
      [...worker.caches.stores.get('vesk-offline-v2').keys()].map((url) => new URL(url).pathname),
    ).toEqual(expected);
    expect(worker.self.skipWaiting).toHaveBeenCalled();
  });

  test('a failed pre-cache is logged and the installation still succeeds', async () => {
    const worker = loadWorker(offline);
    const error = new Error('boom');
    worker.caches.api.open = async () => ({ addAll: async () => Promise.reject(error) });
    await worker.dispatch('install');
    expect(worker.console.warn).toHaveBeenCalledWith(
      'Some static assets failed to pre-cache:',
      error,
    );
    expect(worker.self.skipWaiting).toHaveBeenCalled();
  });

  test('activation deletes every other cache and claims the clients', async () => {
    const worker = loadWorker(offline);
    await worker.caches.api.open('vesk-offline-v1');
    await worker.caches.api.open('vesk-offline-v2');
    await worker.dispatch('activate');
    expect([...worker.caches.stores.keys()]).toEqual(['vesk-offline-v2']);
    expect(worker.self.clients.claim).toHaveBeenCalled();
  });
});

describe('fetch rules', () => {
  test('requests other than GET are left to the browser', async () => {
    const worker = loadWorker(() => ok('x'));
    expect(
      await worker.dispatch('fetch', { request: worker.request('/api/v1/x', { method: 'POST' }) }),
    ).toBeUndefined();
  });

  test('navigation falls back to the page, then the shell, then the offline text', async () => {
    const worker = loadWorker(() => ok('fresh page'));
    const page = worker.request('/store/pos', { mode: 'navigate' });
    expect(await (await worker.dispatch('fetch', { request: page })).text()).toBe('fresh page');

    const offlineWorker = loadWorker(offline);
    await offlineWorker.caches.api
      .open('vesk-offline-v2')
      .then((c) => c.put(page, ok('cached page')));
    expect(await (await offlineWorker.dispatch('fetch', { request: page })).text()).toBe(
      'cached page',
    );

    await offlineWorker.dispatch('install');
    const unvisited = offlineWorker.request('/store/sales', { mode: 'navigate' });
    expect(await (await offlineWorker.dispatch('fetch', { request: unvisited })).text()).toBe(
      'pre-cached /offline-shell',
    );

    const empty = loadWorker(offline);
    const answer = await empty.dispatch('fetch', { request: unvisited });
    expect(answer.headers.get('Content-Type')).toBe('text/plain');
    expect(await answer.text()).toBe(
      'Vesk is currently offline. Please reconnect to sync latest records.',
    );
  });

  test('fonts are served from the cache first and fail without one', async () => {
    const font = { url: 'https://fonts.gstatic.com/s/inter.woff2', method: 'GET', mode: 'cors' };
    const worker = loadWorker(() => ok('font bytes'));
    expect(await (await worker.dispatch('fetch', { request: font })).text()).toBe('font bytes');
    worker.fetch.mockImplementation(offline);
    expect(await (await worker.dispatch('fetch', { request: font })).text()).toBe('font bytes');

    const fresh = loadWorker(offline);
    await expect(fresh.dispatch('fetch', { request: font })).rejects.toThrow('Failed to fetch');
  });

  test('bundle files are answered from the cache and refreshed behind it; a 404 is never stored', async () => {
    let version = 1;
    const worker = loadWorker(() => ok(`bundle v${version}`));
    const bundle = worker.request('/build/assets/main-abc.js');
    expect(await (await worker.dispatch('fetch', { request: bundle })).text()).toBe('bundle v1');
    version = 2;
    expect(await (await worker.dispatch('fetch', { request: bundle })).text()).toBe('bundle v1');
    expect(await (await worker.dispatch('fetch', { request: bundle })).text()).toBe('bundle v2');

    worker.fetch.mockImplementation(async () => new Response('Not Found', { status: 404 }));
    const stale = worker.request('/build/assets/main-old.js');
    expect((await worker.dispatch('fetch', { request: stale })).status).toBe(404);
    expect(await worker.caches.api.match(stale)).toBeUndefined();
  });

  test('other requests go to the network first and never store API answers', async () => {
    const worker = loadWorker(() => ok('{"data":[]}'));
    const api = worker.request('/api/v1/vendor/products');
    expect(await (await worker.dispatch('fetch', { request: api })).text()).toBe('{"data":[]}');
    expect(await worker.caches.api.match(api)).toBeUndefined();
    worker.fetch.mockImplementation(offline);
    await expect(worker.dispatch('fetch', { request: api })).rejects.toThrow('Failed to fetch');
  });
});
