// Pages and layouts whose code loads on first use, so the first screen fetches and runs only
// what it shows. Once that screen is up (core/firstScreen.js), the rest is fetched in the
// background: later pages open without a wait, and the service worker keeps their files for
// offline starts and for a network that drops while the page is open.
import { lazy } from 'react';
import { firstScreen } from '../core/firstScreen.js';

const preloads = [];

// Adds a module to the background fetch; returns the function that fetches it alone. A failed
// fetch is left for the module's first real use to report.
export function preloadInBackground(load) {
  const preload = () => load().catch(() => {});
  preloads.push(preload);
  return preload;
}

// A component whose module (with a default export) is fetched the first time it renders, or
// earlier through its `preload()`. A module already fetched is handed to React at once (a
// thenable that answers when asked), so the first render shows the component instead of
// suspending: React holds content back for up to 300 ms after showing a suspense fallback, which
// delayed a page whose code had arrived before its session check.
export function lazyDefault(load) {
  let fetched = null;
  const fetchModule = () =>
    load().then((module) => {
      fetched = module;
      return module;
    });
  const Component = lazy(() => (fetched ? { then: (resolve) => resolve(fetched) } : fetchModule()));
  Component.preload = preloadInBackground(fetchModule);
  return Component;
}

// Fetches every lazy module, one after another, each once `waitTurn()` resolves (in the page:
// the browser is idle), so the page keeps answering keys and the scanner meanwhile.
export async function preloadLazyModules(waitTurn = () => Promise.resolve()) {
  for (const preload of preloads) {
    await waitTurn();
    await preload();
  }
}

// Longest wait for the first screen: a page that never reports one still gets the fetch.
export const FIRST_SCREEN_WAIT_MS = 5000;

// Starts the background fetch once the page has loaded, its first screen is shown (at most
// FIRST_SCREEN_WAIT_MS later) and the browser is idle.
export function preloadAfterLoad() {
  const idle = window.requestIdleCallback ?? ((task) => setTimeout(task, 200));
  const waited = new Promise((resolve) => setTimeout(resolve, FIRST_SCREEN_WAIT_MS));
  const idleTurn = () => new Promise((resolve) => idle(resolve));
  const start = () => Promise.race([firstScreen, waited]).then(() => preloadLazyModules(idleTurn));
  if (document.readyState === 'complete') start();
  else window.addEventListener('load', start, { once: true });
}
