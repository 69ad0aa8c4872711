// Pages and layouts whose code loads on first use, so the first screen fetches and runs only
// what it shows. Once that screen is up, the rest is fetched in the background: later pages open
// without a wait, and the service worker keeps their files for offline starts.
import { lazy } from 'react';

const preloads = [];

// A component whose module (with a default export) is fetched the first time it renders, or
// earlier through its `preload()`; a failed preload is left for that render to report.
export function lazyDefault(load) {
  const Component = lazy(load);
  Component.preload = () => load().catch(() => {});
  preloads.push(Component.preload);
  return Component;
}

// Fetches every lazy module.
export function preloadLazyModules() {
  for (const preload of preloads) preload();
}

// Starts the background fetch once the page has loaded and the browser is idle.
export function preloadAfterLoad() {
  const idle = window.requestIdleCallback ?? ((task) => setTimeout(task, 200));
  const start = () => idle(preloadLazyModules);
  if (document.readyState === 'complete') start();
  else window.addEventListener('load', start, { once: true });
}
