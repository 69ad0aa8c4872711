// The data of a list page: the cloud's answer, or the device's while the cloud cannot be reached.
//
//   const { data, loading, error, offline, reload } = useRemoteList({
//     endpoint: API.customers,
//     params: { search, has_due: onlyDue ? 1 : undefined },
//   });
//   const customers = data?.customers ?? [];
//
// - `data` is the whole answer body (null until the first answer, and after an error).
// - `loading` is true while a request runs; the previous data stays on screen meanwhile.
// - `error` is the cloud's first error for a refusal (4xx), else null.
// - `offline` is true when the answer came from the device store: the terminal works offline,
//   or the cloud gave no answer, a 5xx or the relay's offline answer and the same request was
//   answered by the local API emulator.
// - Only the latest request's answer is kept: an answer to older params that arrives late (a
//   search typed letter by letter) is dropped.
// - The list loads again after every synchronisation run that sent something, and on
//   `reload()`. Params whose value is undefined are left out of the request.
import { useCallback, useEffect, useRef, useState } from 'react';
import { firstScreen, firstScreenShown } from '../firstScreen.js';
import { getAuthToken } from '../offline/localKeys.js';
import { useSyncRuns } from '../sync/SyncContext.jsx';
import apiClient from './apiClient.js';
import { failureKind, firstErrorMessage } from './cloudAnswers.js';
import { offlineTransport } from './offlineTransport.js';

export const LOAD_FAILED_MESSAGE = 'The list could not be loaded.';

function requestKey(endpoint, params) {
  const defined = Object.entries(params ?? {})
    .filter(([, value]) => value !== undefined)
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return JSON.stringify([endpoint, Object.fromEntries(defined)]);
}

async function deviceAnswer(endpoint, params) {
  const response = await offlineTransport({ method: 'get', url: endpoint, params });
  return { data: response.data, error: null, offline: true };
}

export async function loadList(endpoint, params) {
  try {
    const response = await apiClient.get(endpoint, { params });
    if (response.data?.status === 'error')
      return { data: null, error: firstErrorMessage(response.data, LOAD_FAILED_MESSAGE) };
    return { data: response.data, error: null, offline: Boolean(response.answeredLocally) };
  } catch (error) {
    if (failureKind(error) === 'unanswered') return deviceAnswer(endpoint, params);
    return {
      data: null,
      error: firstErrorMessage(error?.response?.data, LOAD_FAILED_MESSAGE),
      offline: false,
    };
  }
}

// First answers asked for with the page itself (prefetchList), beside the session check and the
// page's code instead of after them; the first list that asks for the same request under the
// same session takes its answer over. One left untaken when the first screen is shown (the page
// went elsewhere) is dropped, as it would be stale by the time a list asked for it.
const prefetched = new Map();
firstScreen.then(() => prefetched.clear());

export function prefetchList(endpoint, params = {}) {
  const key = requestKey(endpoint, params);
  if (!prefetched.has(key))
    prefetched.set(key, { token: getAuthToken(), answer: loadList(endpoint, params) });
}

function takePrefetched(key) {
  const taken = prefetched.get(key);
  prefetched.delete(key);
  return taken?.token === getAuthToken() ? taken.answer : null;
}

export function useRemoteList({ endpoint, params }) {
  const key = requestKey(endpoint, params);
  const [state, setState] = useState({ data: null, loading: true, error: null, offline: false });
  const [reloads, setReloads] = useState(0);
  const syncRuns = useSyncRuns();
  const latest = useRef(0);

  useEffect(() => {
    const ticket = (latest.current += 1);
    const [listEndpoint, listParams] = JSON.parse(key);
    setState((current) => ({ ...current, loading: true }));
    (takePrefetched(key) ?? loadList(listEndpoint, listParams)).then((result) => {
      if (ticket === latest.current) setState({ offline: false, ...result, loading: false });
      firstScreenShown();
    });
  }, [key, syncRuns, reloads]);

  const reload = useCallback(() => setReloads((n) => n + 1), []);
  return { ...state, reload };
}
