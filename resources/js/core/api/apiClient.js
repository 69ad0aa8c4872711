// The front-end's single HTTP client. Each request goes to the cloud API, or, when the terminal
// works offline, to the local API emulator through a substitute transport.
import { loadOnce } from '../loadOnce.js';
import { clearSession, getAuthToken, getAuthTokenApiUrl } from '../offline/localKeys.js';
import { currentBaseUrl } from './baseUrl.js';
import { offlineTransport } from './offlineTransport.js';
import { currentPath, reloadAt } from './pageLocation.js';
import { shouldRouteOffline } from './operatingMode.js';

export {
  isTotalOffline,
  shouldRouteOffline,
  OFFLINE_TOKEN_PREFIX,
  OFFLINE_MARKER_TOKEN,
} from './operatingMode.js';

export { DEFAULT_API_BASE_URL, resolveBaseUrl, currentBaseUrl } from './baseUrl.js';

// A token goes only to the address that issued it: after the address changes, the old session's
// token is never sent to the new one.
function tokenFor(baseURL, session) {
  const token = session?.token ?? getAuthToken();
  const issuedBy = session ? session.apiUrl : getAuthTokenApiUrl();
  if (!token) return null;
  return issuedBy === null || issuedBy === undefined || issuedBy === baseURL ? token : null;
}

// Request options of the front-end's own: `cloudOnly` sends the request to the cloud even while
// the terminal works offline (the synchronisation and the page fall-backs decide themselves
// what happens without an answer); `session` is a {token, apiUrl} captured before the session
// keys were cleared (the sign-out's own call).
function attachTokenAndRoute(config) {
  config.baseURL ??= currentBaseUrl();
  const token = tokenFor(config.baseURL, config.session);
  if (token) config.headers.set('Authorization', `Bearer ${token}`);
  else config.headers.delete('Authorization');
  if (!config.cloudOnly && shouldRouteOffline()) config.adapter = offlineTransport;
  return config;
}

// A 401 from the cloud ends the session and reloads onto the sign-in page; offline answers
// never end a session.
function handleUnauthorised(error) {
  if (!shouldRouteOffline() && error?.response?.status === 401) {
    clearSession();
    if (!currentPath().startsWith('/login')) reloadAt('/login');
  }
  return Promise.reject(error);
}

// Without a fixed `baseURL` the client follows the stored address request by request.
export function createApiClient(axios, baseURL = undefined) {
  const client = axios.create({
    baseURL,
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    withCredentials: false,
  });
  client.interceptors.request.use(attachTokenAndRoute);
  client.interceptors.response.use(undefined, handleUnauthorised);
  return client;
}

// axios is a good share of the start-up script, and the sign-in page sends nothing until it is
// submitted, so the library and the one client instance load with the first request.
export const loadHttpClient = loadOnce(() =>
  import('axios').then(({ default: axios }) => createApiClient(axios)),
);

const VERBS = ['request', 'get', 'delete', 'head', 'options', 'post', 'put', 'patch'];

// The client's verbs, usable before the instance exists: each call waits for it.
const apiClient = Object.fromEntries(
  VERBS.map((verb) => [verb, async (...args) => (await loadHttpClient())[verb](...args)]),
);

export default apiClient;
