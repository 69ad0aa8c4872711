// The platform's currency symbol (the settings' `default_currency`), loaded once per page load
// and shared by every console page; saving the settings updates it.
import { useEffect, useSyncExternalStore } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from './cloudCalls.js';
import { settingsFromAnswer } from './settingsAnswer.js';

export const DEFAULT_PLATFORM_CURRENCY = '₹';

let symbol = DEFAULT_PLATFORM_CURRENCY;
let loadStarted = false;
const listeners = new Set();

export function setPlatformCurrency(value) {
  const next = typeof value === 'string' && value.trim() ? value.trim() : DEFAULT_PLATFORM_CURRENCY;
  if (next === symbol) return;
  symbol = next;
  for (const listener of listeners) listener();
}

function loadOnce() {
  if (loadStarted) return;
  loadStarted = true;
  readFromCloud(API.platformSettings).then((result) => {
    if (result.ok) setPlatformCurrency(settingsFromAnswer(result.data).default_currency);
    else loadStarted = false;
  });
}

function subscribe(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function usePlatformCurrency() {
  useEffect(loadOnce, []);
  return useSyncExternalStore(subscribe, () => symbol);
}

// For tests: forget what was loaded.
export function resetPlatformCurrency() {
  symbol = DEFAULT_PLATFORM_CURRENCY;
  loadStarted = false;
}
