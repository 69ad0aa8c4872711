// The cloud API address of the client.
import { getCloudApiUrl } from '../offline/localKeys.js';

export const DEFAULT_API_BASE_URL = '/api';

// The stored cloud API address without one trailing slash, else "/api".
export function resolveBaseUrl(storedUrl) {
  if (!storedUrl) return DEFAULT_API_BASE_URL;
  return storedUrl.endsWith('/') ? storedUrl.slice(0, -1) : storedUrl;
}

// The cloud API address in use now: the stored one, read at every request, so a sign-in sent
// right after the address was changed goes to the new address.
export function currentBaseUrl() {
  return resolveBaseUrl(getCloudApiUrl());
}
