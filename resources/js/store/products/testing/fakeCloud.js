// Test helper: the cloud behind the real API client, answered by the test. `answer(request)`
// gets {method, path, query, body} and returns {status, data}, a promise of one, or NO_ANSWER.
// A request cancelled by its caller fails as axios fails it.
import { AxiosError, CanceledError } from 'axios';
import { loadHttpClient } from '../../../core/api/apiClient.js';

export const NO_ANSWER = Symbol('no answer');

function requestOf(config) {
  const url = new URL(config.url, 'http://cloud.test');
  const body = typeof config.data === 'string' && config.data ? JSON.parse(config.data) : {};
  return {
    method: config.method,
    path: url.pathname,
    query: url.search.slice(1),
    body,
  };
}

export async function fakeCloud(answer) {
  const requests = [];
  const adapter = async (config) => {
    const request = requestOf(config);
    requests.push(request);
    const cancelled = new Promise((_, reject) =>
      config.signal?.addEventListener('abort', () => reject(new CanceledError(null, null, config))),
    );
    const reply = await Promise.race([Promise.resolve(answer(request)), cancelled]);
    if (reply === NO_ANSWER) throw new AxiosError('timeout exceeded', 'ECONNABORTED', config);
    const response = {
      data: reply.data,
      status: reply.status,
      statusText: '',
      headers: {},
      config,
    };
    if (reply.status >= 400)
      throw new AxiosError('Request failed', 'ERR_BAD_RESPONSE', config, null, response);
    return response;
  };
  (await loadHttpClient()).defaults.adapter = adapter;
  return requests;
}

// A promise the test settles later, for answers that arrive out of order.
export function deferred() {
  let resolve;
  const promise = new Promise((r) => {
    resolve = r;
  });
  return { promise, resolve };
}
