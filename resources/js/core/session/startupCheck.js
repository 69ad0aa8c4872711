// The session check run once at page load. Resolves with the user and store to adopt; a field left
// undefined keeps what the provider already holds.
import {
  clearSession,
  getAuthStore,
  getAuthUser,
  getAuthToken,
  readLocal,
  removeAuthStore,
  removeAuthUser,
  setAuthStore,
  setAuthUser,
  STORAGE_KEYS,
} from '../offline/localKeys.js';

const SIGNED_OUT = { user: null, store: null };
const KEEP = {};

export async function checkStoredSession(client) {
  if (!getAuthToken() || readLocal(STORAGE_KEYS.authUser) === null) {
    removeAuthUser();
    removeAuthStore();
    return SIGNED_OUT;
  }

  const storedUser = getAuthUser();
  if (storedUser?.isOfflineMode === true) {
    return { user: storedUser, store: getAuthStore() ?? undefined };
  }
  if (!navigator.onLine) return KEEP;

  try {
    const { data } = await client.get('/v1/auth/me');
    const result = {};
    if (data?.user) {
      setAuthUser(data.user);
      result.user = data.user;
    }
    if (data?.store) {
      setAuthStore(data.store);
      result.store = data.store;
    }
    return result;
  } catch (error) {
    if (error?.response?.status === 401) {
      clearSession();
      return SIGNED_OUT;
    }
    // No answer, a server error or the relay's offline answer: the terminal keeps working.
    return KEEP;
  }
}

let early = null;

// Starts the check with the page itself, ahead of the session provider, so its request runs
// while the page's code loads; the provider takes it over when it mounts (sessionCheck).
export function startSessionCheck(client) {
  early = checkStoredSession(client);
}

// The check the provider adopts: the one started with the page, else a new one.
export function sessionCheck(client) {
  const started = early;
  early = null;
  return started ?? checkStoredSession(client);
}
