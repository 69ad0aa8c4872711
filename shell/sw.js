// Service worker: keeps the shell, icons and bundle available when the program runs offline.
const CACHE_NAME = 'vesk-offline-v2';
const PRECACHE_URLS = [
  '/offline-shell',
  '/manifest.json',
  '/img/favicon.png',
  '/img/logo.png',
  '/img/logo-trans.png',
];
// The build's font files; the embedding step writes the list in (it stays empty in the source).
const BUNDLED_FONT_URLS = [/* bundled fonts */];
const FONT_ORIGINS = ['https://fonts.googleapis.com', 'https://fonts.gstatic.com'];
const OFFLINE_TEXT = 'Vesk is currently offline. Please reconnect to sync latest records.';

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE_NAME)
      .then((cache) => cache.addAll([...PRECACHE_URLS, ...BUNDLED_FONT_URLS]))
      .catch((error) => console.warn('Some static assets failed to pre-cache:', error))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name !== CACHE_NAME).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

async function putIfOk(request, response) {
  if (response.status !== 200) return;
  const cache = await caches.open(CACHE_NAME);
  await cache.put(request, response);
}

async function networkFirstNavigation(request) {
  try {
    const response = await fetch(request);
    if (response.status === 200) await putIfOk(request, response.clone());
    return response;
  } catch {
    const cached = (await caches.match(request)) || (await caches.match('/offline-shell'));
    return cached || new Response(OFFLINE_TEXT, { headers: { 'Content-Type': 'text/plain' } });
  }
}

async function cacheFirst(request) {
  const cached = await caches.match(request);
  if (cached) return cached;
  const response = await fetch(request);
  await putIfOk(request, response.clone());
  return response;
}

async function staleWhileRevalidate(event) {
  const { request } = event;
  const cached = await caches.match(request);
  const refresh = fetch(request).then((response) =>
    putIfOk(request, response.clone()).then(() => response),
  );
  if (cached) {
    event.waitUntil(refresh.catch(() => {}));
    return cached;
  }
  return refresh;
}

async function networkFirst(request) {
  try {
    return await fetch(request);
  } catch (error) {
    const cached = await caches.match(request);
    if (cached) return cached;
    throw error;
  }
}

function isStaticAsset(url) {
  return (
    /^\/(build|img|fonts)\//.test(url.pathname) ||
    /\.(js|css|png|jpg|svg|woff2)$/.test(url.pathname)
  );
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (request.mode === 'navigate') {
    event.respondWith(networkFirstNavigation(request));
  } else if (FONT_ORIGINS.includes(url.origin)) {
    event.respondWith(cacheFirst(request));
  } else if (isStaticAsset(url)) {
    event.respondWith(staleWhileRevalidate(event));
  } else {
    event.respondWith(networkFirst(request));
  }
});
