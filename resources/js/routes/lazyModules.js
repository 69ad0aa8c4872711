// Pages and layouts whose code loads on first use, so the first screen fetches and runs only
// what it shows. Once that screen is up, the rest is fetched in the background: later pages open
// without a wait, and the service worker keeps their files for offline starts.
import { lazy } from 'react';

const loaders = [];

// A component whose module (with a default export) is fetched the first time it renders, or
// earlier through its `preload()`.
export function lazyDefault(load) {
  loaders.push(load);
  const Component = lazy(load);
  Component.preload = () => load().catch(() => {});
  return Component;
}

// Fetches every lazy module; a failure is left for the render that needs the module to report.
export function preloadLazyModules() {
  for (const load of loaders) load().catch(() => {});
}

// Starts the background fetch once the page has loaded and the browser is idle.
export function preloadAfterLoad() {
  const idle = window.requestIdleCallback ?? ((task) => setTimeout(task, 200));
  const start = () => idle(preloadLazyModules);
  if (document.readyState === 'complete') start();
  else window.addEventListener('load', start, { once: true });
}
