// A fake cloud behind the real API client: tests give answers per "METHOD /path" and read the
// requests the pages sent. Only the network transport is replaced.
import { AxiosError } from 'axios';
import { loadHttpClient } from '../../core/api/apiClient.js';

// An answer with a status other than 200.
export const reply = (status, body) => ({ reply: true, status, body });

// A transport failure: the request got no answer at all.
export const NO_ANSWER = Symbol('no answer');

function response(config, status, body) {
  return { data: body, status, statusText: String(status), headers: {}, config, request: {} };
}

function bodyOf(config) {
  if (typeof config.data !== 'string') return config.data;
  try {
    return JSON.parse(config.data);
  } catch {
    return config.data;
  }
}

// `routes`: {'GET /v1/superadmin/stores': (request) => body | reply(...) | NO_ANSWER | Promise}.
// A route missing from the table answers 404. Returns {requests, routes} (routes may be changed
// between steps of a test).
export async function fakeCloud(routes = {}) {
  const cloud = { requests: [], routes };
  const client = await loadHttpClient();
  client.defaults.adapter = async (config) => {
    const request = {
      method: config.method.toUpperCase(),
      path: config.url,
      params: config.params ?? {},
      body: bodyOf(config),
    };
    cloud.requests.push(request);
    const handler = cloud.routes[`${request.method} ${request.path}`];
    const answer = handler ? await handler(request) : reply(404, { message: 'Not found' });
    if (answer === NO_ANSWER) throw new AxiosError('Network Error', 'ERR_NETWORK', config);
    const { status, body } = answer?.reply ? answer : { status: 200, body: answer };
    if (status >= 400) {
      throw new AxiosError(
        'Request failed',
        'ERR_BAD_RESPONSE',
        config,
        {},
        response(config, status, body),
      );
    }
    return response(config, status, body);
  };
  return cloud;
}

// The requests sent to one path, in order.
export const sentTo = (cloud, method, path) =>
  cloud.requests.filter((r) => r.method === method && r.path === path);

// A promise the test settles later, for answers that must arrive out of order.
export function held() {
  let release;
  const promise = new Promise((resolve) => (release = resolve));
  return { promise, release };
}
