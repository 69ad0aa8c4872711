// The two operating-mode tests, re-evaluated on every request so a sign-in, a sign-out or a
// network change affects the very next call.
import {
  getAuthToken,
  getOperatingMode,
  readLocalJsonStrict,
  STORAGE_KEYS,
  TOTAL_OFFLINE_MODE,
} from '../offline/localKeys.js';

// Prefix of the offline marker token that the offline sign-in stores as `auth_token`. Cloud
// tokens never start with it, so any token carrying it marks a total-offline session.
export const OFFLINE_TOKEN_PREFIX = 'offline_';
export const OFFLINE_MARKER_TOKEN = `${OFFLINE_TOKEN_PREFIX}local`;

function storedUserIsOffline() {
  try {
    return Boolean(readLocalJsonStrict(STORAGE_KEYS.authUser)?.isOfflineMode);
  } catch {
    return false;
  }
}

export function isTotalOffline() {
  if (typeof window === 'undefined') return false;
  return (
    getOperatingMode() === TOTAL_OFFLINE_MODE ||
    Boolean(getAuthToken()?.startsWith(OFFLINE_TOKEN_PREFIX)) ||
    storedUserIsOffline()
  );
}

export function shouldRouteOffline() {
  if (typeof window === 'undefined') return false;
  return isTotalOffline() || navigator.onLine === false;
}
