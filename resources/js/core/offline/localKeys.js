// The front-end's shared localStorage keys and the only code that reads or writes the session
// keys. Every helper tolerates a page without localStorage (no window, storage disabled).

export const STORAGE_KEYS = Object.freeze({
  authToken: 'auth_token',
  authUser: 'auth_user',
  authStore: 'auth_store',
  authTokenApiUrl: 'vesk_auth_token_api_url',
  cloudApiUrl: 'vesk_cloud_api_url',
  operatingMode: 'vesk_operating_mode',
  theme: 'vesk_theme',
  offlineOrdersMirror: 'vesk_offline_orders_mirror',
  offlineTransactions: 'vesk_offline_transactions',
  dashboardMetrics: 'vesk_store_dashboard_metrics',
  lastUsedUnit: 'vesk_last_used_unit',
  invoiceSequence: 'vesk_invoice_sequence',
  deviceId: 'vesk_device_id',
  terminalCodes: 'vesk_terminal_codes',
  ownTerminalCode: 'vesk_own_terminal_code',
  checkoutTimeLimit: 'vesk_checkout_time_limit_seconds',
});

export const TOTAL_OFFLINE_MODE = 'total_offline';

const SESSION_KEYS = [
  STORAGE_KEYS.authToken,
  STORAGE_KEYS.authUser,
  STORAGE_KEYS.authStore,
  STORAGE_KEYS.authTokenApiUrl,
];

function storage() {
  try {
    return typeof window !== 'undefined' && window.localStorage ? window.localStorage : null;
  } catch {
    return null; // access denied by the browser's privacy settings
  }
}

export function readLocal(key) {
  return storage()?.getItem(key) ?? null;
}

export function writeLocal(key, value) {
  storage()?.setItem(key, value);
}

export function removeLocal(key) {
  storage()?.removeItem(key);
}

// Parsed JSON of a key; `fallback` when the key is absent. A malformed value throws, so callers
// that must report corruption (the local API emulator) can.
export function readLocalJsonStrict(key, fallback = null) {
  const text = readLocal(key);
  return text === null || text === '' ? fallback : JSON.parse(text);
}

// Parsed JSON of a key; `fallback` when absent or unreadable.
export function readLocalJson(key, fallback = null) {
  try {
    return readLocalJsonStrict(key, fallback) ?? fallback;
  } catch {
    return fallback;
  }
}

export function writeLocalJson(key, value) {
  writeLocal(key, JSON.stringify(value));
}

// Session keys.

export function getAuthToken() {
  return readLocal(STORAGE_KEYS.authToken);
}

export function getAuthUser() {
  return readLocalJson(STORAGE_KEYS.authUser, null);
}

export function getAuthStore() {
  return readLocalJson(STORAGE_KEYS.authStore, null);
}

// The token and the cloud API address it was issued by: it is sent to that address only.
export function setAuthToken(token, apiUrl = null) {
  writeLocal(STORAGE_KEYS.authToken, token);
  if (apiUrl === null) removeLocal(STORAGE_KEYS.authTokenApiUrl);
  else writeLocal(STORAGE_KEYS.authTokenApiUrl, apiUrl);
}

// The address the stored token belongs to; null for a token stored without one (the local
// marker token, or a session kept from before addresses were recorded).
export function getAuthTokenApiUrl() {
  return readLocal(STORAGE_KEYS.authTokenApiUrl);
}

export function setAuthUser(user) {
  writeLocalJson(STORAGE_KEYS.authUser, user);
}

// Store fields that are secrets: written to the cloud, never read back, never kept on the device.
export const STORE_SECRET_FIELDS = Object.freeze(['gateway_secret', 'whatsapp_api_token']);

// The record without its secret fields (their `<name>_set` flags stay).
export function withoutStoreSecrets(record) {
  if (!record || typeof record !== 'object' || Array.isArray(record)) return record;
  const copy = { ...record };
  for (const field of STORE_SECRET_FIELDS) delete copy[field];
  return copy;
}

export function setAuthStore(store) {
  writeLocalJson(STORAGE_KEYS.authStore, withoutStoreSecrets(store));
}

export function removeAuthUser() {
  removeLocal(STORAGE_KEYS.authUser);
}

export function removeAuthStore() {
  removeLocal(STORAGE_KEYS.authStore);
}

export function clearSession() {
  SESSION_KEYS.forEach(removeLocal);
}

// Operating mode and cloud address.

export function getOperatingMode() {
  return readLocal(STORAGE_KEYS.operatingMode);
}

export function enterTotalOfflineMode() {
  writeLocal(STORAGE_KEYS.operatingMode, TOTAL_OFFLINE_MODE);
}

// Called by the cloud sign-in and registration forms before they submit, so a terminal that
// was in total-offline mode sends its cloud sign-in to the cloud. Signing out keeps the mode.
export function leaveTotalOfflineMode() {
  removeLocal(STORAGE_KEYS.operatingMode);
}

export function getCloudApiUrl() {
  return readLocal(STORAGE_KEYS.cloudApiUrl);
}

export function setCloudApiUrl(url) {
  writeLocal(STORAGE_KEYS.cloudApiUrl, url);
}

// The time limit of the checkout call, a device setting in seconds (default 15, from 3 to 120).
const DEFAULT_CHECKOUT_TIME_LIMIT_SECONDS = 15;

export function getCheckoutTimeLimitMs() {
  const seconds = Number(readLocal(STORAGE_KEYS.checkoutTimeLimit));
  const valid = Number.isFinite(seconds) && seconds >= 3 && seconds <= 120;
  return (valid ? seconds : DEFAULT_CHECKOUT_TIME_LIMIT_SECONDS) * 1000;
}
