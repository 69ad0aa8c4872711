import 'fake-indexeddb/auto';
import { act, render, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient from '../api/apiClient.js';
import { OFFLINE_MARKER_TOKEN } from '../api/operatingMode.js';
import { getCachedSetting } from '../offline/offlineStore.js';
import { AuthProvider, useAuth } from './AuthContext.jsx';
import { startSessionCheck } from './startupCheck.js';

vi.mock('../api/apiClient.js', () => ({ default: { get: vi.fn(), post: vi.fn() } }));

const cloudUser = { id: 7, name: 'Asha', email: 'asha@metromart.test', rank: 'Admin', store_id: 3 };
const cloudStore = { id: 3, name: 'Metro Mart', currency: '₹' };
const httpError = (status) =>
  Object.assign(new Error(`status ${status}`), { response: { status, data: {} } });
const networkError = () => new Error('Network Error');

function renderAuth() {
  const ref = { current: null };
  function Probe() {
    ref.current = useAuth();
    return null;
  }
  render(
    <AuthProvider>
      <Probe />
    </AuthProvider>,
  );
  return ref;
}

const stored = (key) => JSON.parse(localStorage.getItem(key));
const storeSession = ({ token = 'tok-1', user = cloudUser, store = cloudStore } = {}) => {
  if (token) localStorage.setItem('auth_token', token);
  if (user) localStorage.setItem('auth_user', JSON.stringify(user));
  if (store) localStorage.setItem('auth_store', JSON.stringify(store));
};

describe('start-up check', () => {
  beforeEach(() => {
    vi.mocked(apiClient.get).mockReset();
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  });

  it.each([
    {
      case: 'a stored offline operator is restored without a request, even with a network',
      session: {
        token: OFFLINE_MARKER_TOKEN,
        user: { id: 1, name: 'Offline Store Operator', isOfflineMode: true },
      },
      me: null,
      expectUser: 'Offline Store Operator',
      expectStoreName: 'Metro Mart',
    },
    {
      case: 'a stored cloud user is kept without a request while the browser is offline',
      session: {},
      offline: true,
      me: null,
      expectUser: 'Asha',
      expectStoreName: 'Metro Mart',
    },
    {
      case: 'the cloud refreshes the user and the store',
      session: {},
      me: () =>
        Promise.resolve({
          data: {
            user: { ...cloudUser, name: 'Asha V' },
            store: { ...cloudStore, name: 'Metro Mart 2' },
          },
        }),
      expectUser: 'Asha V',
      expectStoreName: 'Metro Mart 2',
    },
    {
      case: 'a cloud answer without a store keeps the stored store',
      session: {},
      me: () => Promise.resolve({ data: { user: cloudUser } }),
      expectUser: 'Asha',
      expectStoreName: 'Metro Mart',
    },
    {
      case: 'a 401 signs out',
      session: {},
      me: () => Promise.reject(httpError(401)),
      expectUser: null,
      expectStoreName: null,
    },
    {
      case: 'a server error keeps the session',
      session: {},
      me: () => Promise.reject(httpError(500)),
      expectUser: 'Asha',
      expectStoreName: 'Metro Mart',
    },
    {
      case: "the relay's offline answer keeps the session",
      session: {},
      me: () => Promise.reject(httpError(503)),
      expectUser: 'Asha',
      expectStoreName: 'Metro Mart',
    },
    {
      case: 'no answer at all keeps the session',
      session: {},
      me: () => Promise.reject(networkError()),
      expectUser: 'Asha',
      expectStoreName: 'Metro Mart',
    },
    {
      case: 'a token without a stored user signs out and drops the stored store',
      session: { user: null },
      me: null,
      expectUser: null,
      expectStoreName: null,
    },
  ])('$case', async ({ session, offline, me, expectUser, expectStoreName }) => {
    storeSession(session);
    if (offline) vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    if (me) vi.mocked(apiClient.get).mockImplementation(me);

    const auth = renderAuth();
    expect(auth.current.loading).toBe(true);
    await waitFor(() => expect(auth.current.loading).toBe(false));

    expect(apiClient.get).toHaveBeenCalledTimes(me ? 1 : 0);
    if (me) expect(apiClient.get).toHaveBeenCalledWith('/v1/auth/me');
    expect(auth.current.user?.name ?? null).toBe(expectUser);
    expect(auth.current.store?.name ?? null).toBe(expectStoreName);
    expect(stored('auth_user')?.name ?? null).toBe(expectUser);
    expect(stored('auth_store')?.name ?? null).toBe(expectStoreName);
    expect(auth.current.isAuthenticated).toBe(expectUser !== null);
  });

  it('adopts the check started with the page instead of asking again', async () => {
    storeSession();
    vi.mocked(apiClient.get).mockResolvedValue({
      data: { user: { ...cloudUser, name: 'Asha V' }, store: cloudStore },
    });
    startSessionCheck(apiClient);
    const auth = renderAuth();
    await waitFor(() => expect(auth.current.loading).toBe(false));
    expect(apiClient.get).toHaveBeenCalledOnce();
    expect(auth.current.user.name).toBe('Asha V');

    // Only once: a later provider checks for itself.
    const again = renderAuth();
    await waitFor(() => expect(again.current.loading).toBe(false));
    expect(apiClient.get).toHaveBeenCalledTimes(2);
  });
});

describe('sign-in operations', () => {
  beforeEach(() => {
    vi.mocked(apiClient.post).mockReset();
    vi.mocked(apiClient.get).mockReset();
  });

  async function settledAuth() {
    const auth = renderAuth();
    await waitFor(() => expect(auth.current.loading).toBe(false));
    return auth;
  }

  it.each([
    ['login', (auth) => auth.login('a@b.test', 'secret1'), '/v1/auth/login', null],
    ['loginWithPin', (auth) => auth.loginWithPin('1234', 3), '/v1/auth/verify-pin', 'Metro Mart'],
  ])(
    '%s with an answer without a store handles the stored store by its rule',
    async (_name, call, path, storeAfter) => {
      storeSession();
      vi.mocked(apiClient.get).mockResolvedValue({ data: { user: cloudUser, store: cloudStore } });
      vi.mocked(apiClient.post).mockResolvedValue({
        data: { status: 'success', token: 'tok-9', user: cloudUser },
      });
      const auth = await settledAuth();

      await act(() => call(auth.current));

      expect(apiClient.post.mock.calls.map(([called]) => called)).toContain(path);
      expect(localStorage.getItem('auth_token')).toBe('tok-9');
      expect(stored('auth_user')).toEqual(cloudUser);
      expect(stored('auth_store')?.name ?? null).toBe(storeAfter);
      expect(auth.current.store?.name ?? null).toBe(storeAfter);
      expect(auth.current).toMatchObject({
        isAuthenticated: true,
        isStoreUser: true,
        isSuperAdmin: false,
      });
    },
  );

  it('sends the PIN with a null store id when none is given', async () => {
    vi.mocked(apiClient.post).mockResolvedValue({ data: { token: 't', user: cloudUser } });
    const auth = await settledAuth();
    await act(() => auth.current.loginWithPin('9999'));
    expect(apiClient.post).toHaveBeenCalledWith('/v1/auth/verify-pin', {
      pin: '9999',
      store_id: null,
    });
  });

  it('registers with exactly the eight form fields and adopts the session', async () => {
    const superAdmin = { id: 1, name: 'Root', rank: 'Super Admin' };
    vi.mocked(apiClient.post).mockResolvedValue({
      data: { token: 't', user: superAdmin, store: cloudStore },
    });
    const auth = await settledAuth();
    const form = {
      company_name: 'Metro Mart',
      name: 'Asha',
      email: 'a@b.test',
      phone: '',
      currency: '৳',
      address: 'Dhaka',
      password: 'secret1',
      password_confirmation: 'secret1',
      unrelated: 'dropped',
    };
    await act(() => auth.current.registerCompany(form));
    const { unrelated: _dropped, ...sent } = form;
    expect(apiClient.post).toHaveBeenCalledWith('/v1/auth/register-company', sent);
    expect(auth.current).toMatchObject({ isSuperAdmin: true, isStoreUser: false });
    expect(stored('auth_store')).toEqual(cloudStore);
  });

  it('stores nothing when a sign-in answer carries no session', async () => {
    vi.mocked(apiClient.post).mockResolvedValue({
      data: { status: 'error', message: 'Not available offline' },
    });
    const auth = await settledAuth();
    await expect(auth.current.login('a@b.test', 'x')).rejects.toThrow('Not available offline');
    expect(localStorage.getItem('auth_token')).toBeNull();
    expect(auth.current.user).toBeNull();
  });

  it('passes a refused sign-in to the caller and stores nothing', async () => {
    vi.mocked(apiClient.post).mockRejectedValue(httpError(422));
    const auth = await settledAuth();
    await expect(auth.current.login('a@b.test', 'x')).rejects.toThrow('status 422');
    expect(localStorage.getItem('auth_token')).toBeNull();
  });

  it('loginOffline builds the offline operator over a stored store record and enters total-offline mode', async () => {
    const auth = await settledAuth();
    localStorage.setItem('auth_store', JSON.stringify({ name: '', currency: '৳', balance: 250 }));
    let result;
    await act(async () => {
      result = await auth.current.loginOffline();
    });

    expect(result.user).toMatchObject({
      id: 1,
      name: 'Offline Store Operator',
      rank: 'Vendor',
      role: 'Admin',
      isOfflineMode: true,
    });
    expect(result.store).toMatchObject({
      id: 1,
      name: 'Offline Retail Store',
      currency: '৳',
      balance: 250,
      role: 'Owner',
    });
    expect(localStorage.getItem('auth_token')).toBe(OFFLINE_MARKER_TOKEN);
    expect(localStorage.getItem('vesk_operating_mode')).toBe('total_offline');
    expect(stored('auth_user')).toEqual(result.user);
    await expect(getCachedSetting('store_settings')).resolves.toEqual(result.store);
    expect(apiClient.post).not.toHaveBeenCalled();
    expect(auth.current.isStoreUser).toBe(false);
  });

  it('updateStoreState ignores non-objects and persists the whole overlaid record', async () => {
    storeSession({ token: OFFLINE_MARKER_TOKEN, user: { id: 1, isOfflineMode: true } });
    const auth = await settledAuth();

    act(() => auth.current.updateStoreState(null));
    expect(auth.current.store).toEqual(cloudStore);

    act(() => auth.current.updateStoreState({ currency: '৳' }));
    expect(auth.current.store).toEqual({ ...cloudStore, currency: '৳' });
    expect(stored('auth_store')).toEqual({ ...cloudStore, currency: '৳' });
  });

  it('logout revokes the token, signs out locally even when the cloud fails, and keeps the terminal data', async () => {
    storeSession();
    localStorage.setItem('vesk_operating_mode', 'total_offline');
    localStorage.setItem('vesk_cloud_api_url', 'https://cloud.example/api');
    vi.mocked(apiClient.get).mockResolvedValue({ data: { user: cloudUser } });
    vi.mocked(apiClient.post).mockRejectedValue(networkError());
    const auth = await settledAuth();

    await act(() => auth.current.logout());

    expect(apiClient.post).toHaveBeenCalledWith('/v1/auth/logout', null, {
      session: { token: 'tok-1', apiUrl: null },
    });
    expect(auth.current.user).toBeNull();
    expect(auth.current.store).toBeNull();
    for (const key of ['auth_token', 'auth_user', 'auth_store'])
      expect(localStorage.getItem(key)).toBeNull();
    expect(localStorage.getItem('vesk_operating_mode')).toBe('total_offline');
    expect(localStorage.getItem('vesk_cloud_api_url')).toBe('https://cloud.example/api');
  });

  it('asks the cloud for this terminal code after a cloud sign-in and keeps it with the token address', async () => {
    vi.mocked(apiClient.post).mockImplementation(async (path) =>
      path === '/v1/vendor/terminals'
        ? { data: { status: 'success', terminal: { code: '0A' } } }
        : { data: { token: 'tok-2', user: cloudUser, store: cloudStore } },
    );
    localStorage.setItem('vesk_cloud_api_url', 'https://cloud.example/api/');
    const auth = await settledAuth();
    await act(() => auth.current.login('asha@metromart.test', 'secret12'));

    await waitFor(() =>
      expect(JSON.parse(localStorage.getItem('vesk_terminal_codes'))).toEqual({ 3: '0A' }),
    );
    const [, body, options] = apiClient.post.mock.calls.find(([p]) => p === '/v1/vendor/terminals');
    expect(body.device_id).toMatch(/^[A-Za-z0-9]{24}$/);
    expect(options).toEqual({ cloudOnly: true });
    expect(localStorage.getItem('vesk_auth_token_api_url')).toBe('https://cloud.example/api');
  });

  it('asks for no terminal code while the terminal works in total-offline mode', async () => {
    storeSession();
    localStorage.setItem('vesk_operating_mode', 'total_offline');
    vi.mocked(apiClient.get).mockResolvedValue({ data: { user: cloudUser, store: cloudStore } });
    await settledAuth();
    expect(apiClient.post).not.toHaveBeenCalled();
  });
});
