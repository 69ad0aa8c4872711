// Session context: the signed-in user and their store, restored at page load and changed by the
// sign-in operations. The session lives in localStorage (auth_token, auth_user, auth_store).
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
} from 'react';
import apiClient from '../api/apiClient.js';
import { currentBaseUrl } from '../api/baseUrl.js';
import { API } from '../api/apiPaths.js';
import { isTotalOffline, OFFLINE_MARKER_TOKEN } from '../api/operatingMode.js';
import {
  clearSession,
  enterTotalOfflineMode,
  getAuthStore,
  getAuthToken,
  getAuthTokenApiUrl,
  getAuthUser,
  removeAuthStore,
  setAuthStore,
  setAuthToken,
  setAuthUser,
} from '../offline/localKeys.js';
import { loadOfflineStore } from '../offline/onDemand.js';
import { buildOfflineOperator, buildOfflineStore } from './offlineOperator.js';
import { isSuperAdmin } from './landing.js';
import { LOGIN_FAILED_TEXT, REGISTRATION_FAILED_TEXT, sessionFromAnswer } from './sessionAnswer.js';
import { sessionCheck } from './startupCheck.js';
import { cloudTerminalCode, registerTerminal } from './terminal.js';

// After a cloud sign-in (and at start-up until it has one) the terminal asks the cloud for its
// code in the store; without an answer it numbers with a code of its own meanwhile.
function ensureTerminalCode(user, store) {
  const storeId = store?.id ?? user?.store_id;
  if (storeId === undefined || storeId === null || isTotalOffline()) return;
  if (!cloudTerminalCode(storeId)) registerTerminal(apiClient, storeId);
}

const AuthContext = createContext(null);

const REGISTRATION_FIELDS = [
  'company_name',
  'name',
  'email',
  'phone',
  'currency',
  'password',
  'password_confirmation',
  'address',
];

const STORE_RANKS = new Set(['Admin', 'Staff']);

export function AuthProvider({ children }) {
  const [user, setUser] = useState(getAuthUser);
  const [store, setStore] = useState(getAuthStore);
  const [loading, setLoading] = useState(true);
  const checkStarted = useRef(false);

  useEffect(() => {
    // Strict mode mounts effects twice; the check must still run once.
    if (checkStarted.current) return;
    checkStarted.current = true;
    sessionCheck(apiClient).then((result) => {
      if (result.user !== undefined) setUser(result.user);
      if (result.store !== undefined) setStore(result.store);
      if (result.user) ensureTerminalCode(result.user, result.store ?? getAuthStore());
      setLoading(false);
    });
  }, []);

  // Stores a cloud session; keepStoreWhenAbsent is the PIN sign-in's rule for answers without a store.
  // The token is kept with the address that issued it, and sent to no other.
  const adoptCloudSession = useCallback((session, { keepStoreWhenAbsent = false } = {}) => {
    setAuthToken(session.token, currentBaseUrl());
    setAuthUser(session.user);
    setUser(session.user);
    if (session.store) {
      setAuthStore(session.store);
      setStore(session.store);
    } else if (!keepStoreWhenAbsent) {
      removeAuthStore();
      setStore(null);
    }
    ensureTerminalCode(session.user, session.store ?? getAuthStore());
  }, []);

  const login = useCallback(
    async (email, password) => {
      const { data } = await apiClient.post(API.login, { email, password });
      adoptCloudSession(sessionFromAnswer(data, LOGIN_FAILED_TEXT));
      return data;
    },
    [adoptCloudSession],
  );

  const loginWithPin = useCallback(
    async (pin, storeId = null) => {
      const { data } = await apiClient.post(API.verifyPin, { pin, store_id: storeId });
      adoptCloudSession(sessionFromAnswer(data, LOGIN_FAILED_TEXT), { keepStoreWhenAbsent: true });
      return data;
    },
    [adoptCloudSession],
  );

  const registerCompany = useCallback(
    async (form) => {
      const body = Object.fromEntries(REGISTRATION_FIELDS.map((key) => [key, form?.[key] ?? '']));
      const { data } = await apiClient.post(API.registerCompany, body);
      adoptCloudSession(sessionFromAnswer(data, REGISTRATION_FAILED_TEXT));
      return data;
    },
    [adoptCloudSession],
  );

  const loginOffline = useCallback(async () => {
    const offlineUser = buildOfflineOperator();
    const offlineStore = buildOfflineStore(getAuthStore());
    setAuthToken(OFFLINE_MARKER_TOKEN);
    setAuthUser(offlineUser);
    setAuthStore(offlineStore);
    enterTotalOfflineMode();
    try {
      await (await loadOfflineStore()).saveCachedSetting('store_settings', offlineStore);
    } catch {
      // The cached copy is a convenience for the local engine; the session works without it.
    }
    setUser(offlineUser);
    setStore(offlineStore);
    return { user: offlineUser, store: offlineStore };
  }, []);

  const updateStoreState = useCallback((changes) => {
    if (!changes || typeof changes !== 'object') return;
    setStore((previous) => {
      const next = { ...(previous ?? {}), ...changes };
      try {
        setAuthStore(next);
      } catch {
        // The page keeps the change; the next settings load brings the stored copy back in line.
      }
      return next;
    });
  }, []);

  const logout = useCallback(async () => {
    // The token is captured first: the local sign-out below must not wait for a slow or absent
    // cloud, yet the cloud should still learn which token to revoke. Queued work stays on the
    // device for the next sign-in to its store.
    const session = { token: getAuthToken(), apiUrl: getAuthTokenApiUrl() };
    apiClient.post(API.logout, null, { session }).catch(() => {});
    clearSession();
    setUser(null);
    setStore(null);
  }, []);

  const value = useMemo(
    () => ({
      user,
      store,
      loading,
      isAuthenticated: user !== null,
      isSuperAdmin: isSuperAdmin(user),
      isStoreUser: Boolean(user && (hasStoreId(user) || STORE_RANKS.has(user.rank))),
      login,
      loginWithPin,
      registerCompany,
      loginOffline,
      updateStoreState,
      logout,
    }),
    [
      user,
      store,
      loading,
      login,
      loginWithPin,
      registerCompany,
      loginOffline,
      updateStoreState,
      logout,
    ],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

function hasStoreId(user) {
  return user.store_id !== undefined && user.store_id !== null && user.store_id !== '';
}

export function useAuth() {
  const value = useContext(AuthContext);
  if (!value) throw new Error('useAuth must be used inside AuthProvider');
  return value;
}
