// Pages and layouts whose code loads on first use, so the first screen fetches and runs only
// what it shows. Once that screen is up, the rest is fetched in the background: later pages open
// without a wait, and the service worker keeps their files for offline starts and for a network
// that drops while the page is open.
import { lazy } from 'react';

const preloads = [];

// Adds a module to the background fetch; returns the function that fetches it alone. A failed
// fetch is left for the module's first real use to report.
export function preloadInBackground(load) {
  const preload = () => load().catch(() => {});
  preloads.push(preload);
  return preload;
}

// A component whose module (with a default export) is fetched the first time it renders, or
// earlier through its `preload()`.
export function lazyDefault(load) {
  const Component = lazy(load);
  Component.preload = preloadInBackground(load);
  return Component;
}

// Fetches every lazy module.
export function preloadLazyModules() {
  for (const preload of preloads) preload();
}

const held = [];

// Keeps the background fetch back until `work` settles: the first screen's own loading (the
// counter's catalogue) must not share the machine with fetching and compiling every other page.
export function holdBackgroundPreload(work) {
  held.push(Promise.resolve(work).catch(() => {}));
}

// Starts the background fetch once the page has loaded, the held work is done and the browser
// is idle.
export function preloadAfterLoad() {
  const idle = window.requestIdleCallback ?? ((task) => setTimeout(task, 200));
  const start = () => Promise.all(held).then(() => idle(preloadLazyModules));
  if (document.readyState === 'complete') start();
  else window.addEventListener('load', start, { once: true });
}
