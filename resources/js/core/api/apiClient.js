// The front-end's single HTTP client. Each request goes to the cloud API, or, when the terminal
// works offline, to the local API emulator through a substitute transport.
import axios from 'axios';
import { clearSession, getAuthToken, getCloudApiUrl } from '../offline/localKeys.js';
import { offlineTransport } from './offlineTransport.js';
import { currentPath, reloadAt } from './pageLocation.js';
import { shouldRouteOffline } from './operatingMode.js';

export {
  isTotalOffline,
  shouldRouteOffline,
  OFFLINE_TOKEN_PREFIX,
  OFFLINE_MARKER_TOKEN,
} from './operatingMode.js';

export const DEFAULT_API_BASE_URL = '/api';

// The stored cloud API address without one trailing slash, else "/api".
export function resolveBaseUrl(storedUrl) {
  if (!storedUrl) return DEFAULT_API_BASE_URL;
  return storedUrl.endsWith('/') ? storedUrl.slice(0, -1) : storedUrl;
}

function attachTokenAndRoute(config) {
  const token = getAuthToken();
  if (token) config.headers.set('Authorization', `Bearer ${token}`);
  if (shouldRouteOffline()) config.adapter = offlineTransport;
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

export function createApiClient() {
  const client = axios.create({
    baseURL: resolveBaseUrl(getCloudApiUrl()),
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    withCredentials: false,
  });
  client.interceptors.request.use(attachTokenAndRoute);
  client.interceptors.response.use(undefined, handleUnauthorised);
  return client;
}

const apiClient = createApiClient();

export default apiClient;
