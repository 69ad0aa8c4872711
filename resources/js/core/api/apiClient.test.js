import axios, { AxiosError } from 'axios';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshDatabase } from '../offline/testing/freshDatabase.js';
import apiClient, {
  createApiClient,
  isTotalOffline,
  loadHttpClient,
  OFFLINE_MARKER_TOKEN,
  resolveBaseUrl,
  shouldRouteOffline,
} from './apiClient.js';
import { offlineApiRouter } from '../offline/offlineApiRouter.js';
import { currentPath, reloadAt } from './pageLocation.js';

vi.mock('../offline/offlineApiRouter.js', async (importOriginal) => {
  const actual = await importOriginal();
  return { offlineApiRouter: vi.fn(actual.offlineApiRouter) };
});
vi.mock('./pageLocation.js', () => ({ currentPath: vi.fn(() => '/store/pos'), reloadAt: vi.fn() }));

// Stands in for the network: records each request and answers with the given status.
async function fakeNetwork(status = 200, body = { status: 'success', from: 'cloud' }) {
  const adapter = vi.fn(async (config) => {
    const response = { data: body, status, statusText: String(status), headers: {}, config };
    if (status >= 400) {
      throw new AxiosError('Request failed', 'ERR_BAD_RESPONSE', config, null, response);
    }
    return response;
  });
  (await loadHttpClient()).defaults.adapter = adapter;
  return adapter;
}

function setOnline(online) {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online);
}

function signIn(token = 'cloud-token-1') {
  localStorage.setItem('auth_token', token);
  localStorage.setItem('auth_user', JSON.stringify({ id: 1, rank: 'Admin' }));
  localStorage.setItem('auth_store', JSON.stringify({ id: 3, balance: 0 }));
}

const sessionKeys = () =>
  ['auth_token', 'auth_user', 'auth_store'].map((k) => localStorage.getItem(k));

let networkAdapter;
beforeEach(async () => {
  vi.clearAllMocks();
  currentPath.mockReturnValue('/store/pos');
  useFreshDatabase();
  setOnline(true);
  networkAdapter = await fakeNetwork();
});
afterEach(() => vi.restoreAllMocks());

describe('base URL', () => {
  it.each([
    [null, '/api'],
    ['', '/api'],
    ['https://cloud.example.com/api', 'https://cloud.example.com/api'],
    ['https://cloud.example.com/api/', 'https://cloud.example.com/api'],
    ['https://cloud.example.com/api//', 'https://cloud.example.com/api/'],
  ])('%j gives %j', (stored, expected) => {
    expect(resolveBaseUrl(stored)).toBe(expected);
  });

  it('follows the stored address request by request, so a sign-in goes where the address now says', async () => {
    localStorage.setItem('vesk_cloud_api_url', 'https://a.example/api/');
    await apiClient.post('/v1/auth/login', {});
    localStorage.setItem('vesk_cloud_api_url', 'https://b.example/api');
    await apiClient.post('/v1/auth/login', {});
    expect(networkAdapter.mock.calls.map(([config]) => config.baseURL)).toEqual([
      'https://a.example/api',
      'https://b.example/api',
    ]);
    expect(createApiClient(axios, 'http://given/api').defaults.baseURL).toBe('http://given/api');
  });

  it.each([
    ['the address that issued it', 'https://a.example/api', 'Bearer tok-a'],
    ['another address', 'https://b.example/api', undefined],
  ])('sends a token to %s only', async (_name, address, header) => {
    signIn('tok-a');
    localStorage.setItem('vesk_auth_token_api_url', 'https://a.example/api');
    localStorage.setItem('vesk_cloud_api_url', address);
    await apiClient.get('/v1/auth/me');
    expect(networkAdapter.mock.calls[0][0].headers.Authorization).toBe(header);
  });
});

describe('headers', () => {
  it.each([
    ['to the cloud', () => {}],
    ['to the emulator', () => setOnline(false)],
  ])('sends the JSON headers and the bearer token %s', async (_name, arrange) => {
    signIn('tok-42');
    arrange();
    await apiClient.get('/v1/vendor/staffs');
    const config = networkAdapter.mock.calls[0]?.[0] ?? offlineApiRouter.mock.calls[0][0];
    expect(config.headers.Authorization).toBe('Bearer tok-42');
    expect(config.headers.Accept).toBe('application/json');
    expect(config.headers['Content-Type']).toBe('application/json');
  });

  it('sends no Authorization header without a token', async () => {
    await apiClient.get('/v1/auth/me');
    expect(networkAdapter.mock.calls[0][0].headers.Authorization).toBeUndefined();
  });
});

describe('routing', () => {
  it.each([
    ['the mode key', () => localStorage.setItem('vesk_operating_mode', 'total_offline')],
    ['the offline marker token', () => localStorage.setItem('auth_token', OFFLINE_MARKER_TOKEN)],
    ['an offline operator user', () => localStorage.setItem('auth_user', '{"isOfflineMode":true}')],
  ])('total-offline by %s answers locally even with a network', async (_name, arrange) => {
    arrange();
    expect(isTotalOffline()).toBe(true);
    const { data, status } = await apiClient.get('/v1/vendor/staffs');
    expect([status, data]).toEqual([200, { status: 'success', staffs: [] }]);
    expect(networkAdapter).not.toHaveBeenCalled();
  });

  it.each([
    ['a cloud token', () => signIn('eyJhbGciOi')],
    ['an unreadable stored user', () => localStorage.setItem('auth_user', '{oops')],
    ['another mode value', () => localStorage.setItem('vesk_operating_mode', 'semi')],
  ])('is not total-offline with %s', (_name, arrange) => {
    arrange();
    expect(isTotalOffline()).toBe(false);
  });

  it('follows navigator.onLine request by request in semi-offline mode', async () => {
    expect((await apiClient.get('/v1/vendor/products')).data.from).toBe('cloud');
    setOnline(false);
    expect(shouldRouteOffline()).toBe(true);
    expect((await apiClient.get('/v1/vendor/products')).data).toEqual({
      status: 'success',
      products: [],
    });
    setOnline(true);
    expect((await apiClient.get('/v1/vendor/products')).data.from).toBe('cloud');
    expect(networkAdapter).toHaveBeenCalledTimes(2);
  });

  it('hands the emulator the serialised body and the relative path with its parameters', async () => {
    setOnline(false);
    await apiClient.post('/v1/vendor/categories', { name: 'Dairy' }, { params: { page: 2 } });
    const config = offlineApiRouter.mock.calls[0][0];
    expect(config).toMatchObject({
      url: '/v1/vendor/categories',
      method: 'post',
      params: { page: 2 },
    });
    expect(config.data).toBe('{"name":"Dairy"}');
  });

  it('turns an emulator failure into a resolved 400 answer with the error message', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    setOnline(false);
    localStorage.setItem('auth_store', '{broken');
    const response = await apiClient.get('/v1/vendor/transactions');
    expect(response.status).toBe(400);
    expect(response.statusText).toBe('Bad Request');
    expect(response.data).toEqual({ status: 'error', message: expect.any(String) });
    expect(logged).toHaveBeenCalledWith('Offline API router error:', expect.any(SyntaxError));
  });

  it('reports no offline routing without a window', () => {
    vi.stubGlobal('window', undefined);
    try {
      expect([isTotalOffline(), shouldRouteOffline()]).toEqual([false, false]);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});

describe('unauthorised answers', () => {
  it('end the session and reload onto the sign-in page', async () => {
    signIn();
    localStorage.setItem('vesk_theme', 'web');
    await fakeNetwork(401);
    await expect(apiClient.get('/v1/vendor/products')).rejects.toMatchObject({
      response: { status: 401 },
    });
    expect(sessionKeys()).toEqual([null, null, null]);
    expect(localStorage.getItem('vesk_theme')).toBe('web');
    expect(reloadAt).toHaveBeenCalledWith('/login');
  });

  it('end the session without a reload while the sign-in page is open', async () => {
    signIn();
    currentPath.mockReturnValue('/login');
    await fakeNetwork(401);
    await expect(apiClient.post('/v1/auth/login', {})).rejects.toBeInstanceOf(AxiosError);
    expect(sessionKeys()).toEqual([null, null, null]);
    expect(reloadAt).not.toHaveBeenCalled();
  });

  it('never end a session once the terminal routes offline', async () => {
    signIn();
    const adapter = await fakeNetwork(401);
    adapter.mockImplementationOnce(async (config) => {
      localStorage.setItem('vesk_operating_mode', 'total_offline');
      const response = { data: {}, status: 401, statusText: '401', headers: {}, config };
      throw new AxiosError('Unauthorised', 'ERR_BAD_REQUEST', config, null, response);
    });
    await expect(apiClient.get('/v1/vendor/products')).rejects.toBeInstanceOf(AxiosError);
    expect(sessionKeys().every(Boolean)).toBe(true);
    expect(reloadAt).not.toHaveBeenCalled();
  });

  it.each([403, 500, 503])('leave the session alone on status %i', async (status) => {
    signIn();
    await fakeNetwork(status, {
      status: 'error',
      offline: true,
      message: 'Cloud server unreachable (offline).',
    });
    await expect(apiClient.get('/v1/vendor/products')).rejects.toMatchObject({
      response: { status },
    });
    expect(sessionKeys().every(Boolean)).toBe(true);
  });
});
