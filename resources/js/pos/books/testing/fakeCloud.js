// Test helper: the real API client, emulator and device store, with the network replaced by a
// function of the request. `answer(request)` gets {method, path, params, body} and returns
// [status, body]; it throws `NO_ANSWER` (or calls `noAnswer()`) for a call that gets none.
import { AxiosError } from 'axios';
import { vi } from 'vitest';
import { loadHttpClient } from '../../../core/api/apiClient.js';

export const NO_ANSWER = Symbol('no answer');

export function noAnswer() {
  throw NO_ANSWER;
}

function requestOf(config) {
  const url = new URL(config.url, 'http://cloud.test');
  let body = config.data;
  if (typeof body === 'string') body = body ? JSON.parse(body) : {};
  return {
    method: (config.method ?? 'get').toLowerCase(),
    path: url.pathname,
    params: { ...Object.fromEntries(url.searchParams), ...(config.params ?? {}) },
    body: body ?? {},
  };
}

// Installs the fake network; resolves with the mock, whose calls are the requests seen.
export async function useFakeCloud(answer) {
  const requests = [];
  const adapter = vi.fn(async (config) => {
    const request = requestOf(config);
    requests.push(request);
    let status;
    let data;
    try {
      [status, data] = await answer(request);
    } catch (error) {
      if (error === NO_ANSWER) throw new AxiosError('Network Error', 'ERR_NETWORK', config);
      throw error;
    }
    const response = { data, status, statusText: String(status), headers: {}, config };
    if (status >= 400)
      throw new AxiosError('Request failed', 'ERR_BAD_RESPONSE', config, null, response);
    return response;
  });
  (await loadHttpClient()).defaults.adapter = adapter;
  return requests;
}

// A signed-in store user on a terminal that has a network.
export function signedInOnline(store = { id: 3, name: 'Corner Mart', currency: 'Rs.' }) {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  localStorage.setItem('auth_token', 'token-1');
  localStorage.setItem('auth_user', JSON.stringify({ id: 7, name: 'Asha', store_id: store.id }));
  localStorage.setItem('auth_store', JSON.stringify(store));
  return store;
}

export function goOffline() {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
}
