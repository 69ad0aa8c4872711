// Test helper: an axios adapter standing in for the cloud's HTTP answers, so tests run the real
// API client, local engine, device store and synchronisation and fake only the network. It
// keeps the cloud's rules that the terminal relies on: a client reference applies once per
// store (the same reference with another body is refused), a sale with the same invoice number,
// amount, date and time is the same sale, the upload takes at most 200 orders and answers
// `synced`/`failed`, and ids are the cloud's own.
//
//   const cloud = createFakeCloud();
//   (await loadHttpClient()).defaults.adapter = cloud.adapter;
//   cloud.failNext('POST /v1/vendor/pos/checkout', 'commit-then-drop');
//
// Faults, each for the next matching request: 'unreachable' (no answer, nothing applied),
// 'commit-then-drop' (applied, then no answer), 'offline' (the relay's 503), 'unauthorised'
// (401), 'refuse' (422 with a message), 'hold' (no answer until `release()`, then applied),
// 'answer' (the given {status, body} without applying anything).
import { AxiosError } from 'axios';

const COLLECTIONS = {
  products: 'product',
  categories: 'category',
  brands: 'brand',
  customers: 'customer',
};

function parse(config) {
  const url = new URL(config.url, 'http://cloud.test');
  const body = typeof config.data === 'string' ? JSON.parse(config.data) : (config.data ?? {});
  return {
    method: config.method.toUpperCase(),
    path: url.pathname,
    query: url.searchParams,
    body: body ?? {},
  };
}

function answer(config, status, data) {
  const response = { data, status, statusText: String(status), headers: {}, config };
  if (status < 400) return response;
  throw new AxiosError(
    `Request failed with status code ${status}`,
    'ERR_BAD_REQUEST',
    config,
    null,
    response,
  );
}

const noAnswer = (config) => new AxiosError('timeout exceeded', 'ECONNABORTED', config);

const sameSale = (a, b) =>
  a.inv_id === b.inv_id && a.amount === b.amount && a.date === b.date && a.time === b.time;

export function createFakeCloud() {
  let nextId = 100;
  const faults = [];
  const held = [];
  const cloud = {
    requests: [],
    orders: [],
    records: {
      products: new Map(),
      categories: new Map(),
      brands: new Map(),
      customers: new Map(),
    },
    dueCollections: [],
    cashEntries: [],
    settings: {},
    refs: new Map(),
    terminalCodes: new Map(),
    // The catalogue's change feed: a revision raised by every record write, the revision of each
    // record's last write and of each delete.
    revision: 0,
    changedAt: new Map(),
    deletedAt: new Map(),
  };

  const feedKey = (collection, id) => `${collection}:${id}`;
  function touched(collection, record) {
    cloud.revision += 1;
    cloud.changedAt.set(feedKey(collection, record.id), cloud.revision);
  }
  function deleted(collection, id) {
    cloud.revision += 1;
    cloud.deletedAt.set(feedKey(collection, id), { collection, id, revision: cloud.revision });
  }

  function changesSince(since) {
    const answer = { status: 'success', revision: cloud.revision, deleted: {} };
    for (const [collection, records] of Object.entries(cloud.records)) {
      answer[collection] = [...records.values()].filter(
        (record) => cloud.changedAt.get(feedKey(collection, record.id)) > since,
      );
      answer.deleted[collection] = [];
    }
    for (const { collection, id, revision } of cloud.deletedAt.values())
      if (revision > since) answer.deleted[collection].push(id);
    return answer;
  }

  // Seeds a record the cloud already has; returns it.
  cloud.seed = (collection, record) => {
    const stored = { id: nextId++, ...record };
    cloud.records[collection].set(String(stored.id), stored);
    touched(collection, stored);
    return stored;
  };

  cloud.failNext = (route, fault, detail = {}) => faults.push({ route, fault, ...detail });

  // Answers the held requests (applying them), in the order they arrived.
  cloud.release = () => held.splice(0).forEach((resume) => resume());

  function storeSale(order) {
    const existing = cloud.orders.find((stored) => sameSale(stored, order));
    if (existing) return existing;
    const taken = cloud.orders.some((stored) => stored.inv_id === order.inv_id);
    const stored = { ...order, id: nextId++, inv_id: taken ? `${order.inv_id}-2` : order.inv_id };
    cloud.orders.push(stored);
    const customer = cloud.records.customers.get(String(order.customer_id));
    if (customer && order.due > 0) {
      customer.total_due = (customer.total_due ?? 0) + order.due;
      touched('customers', customer);
    }
    return stored;
  }

  const refusedSale = (order) => !(Number(order.amount) >= 0) || order.refuse_me;

  function route({ method, path, query, body }) {
    const parts = path.replace(/^\/v1\/vendor\//, '').split('/');
    const [collection, id, action] = parts;
    if (method === 'POST' && path === '/v1/vendor/pos/checkout') {
      if (refusedSale(body))
        return [422, { status: 'error', message: 'The sale does not add up.' }];
      return [200, { status: 'success', order: storeSale(body) }];
    }
    if (method === 'POST' && path === '/v1/vendor/pos/sync-offline') {
      if (body.orders.length > 200)
        return [413, { message: 'At most 200 orders can be uploaded in one request.' }];
      const synced = [];
      const failed = [];
      for (const order of body.orders) {
        if (refusedSale(order)) {
          failed.push({ offline_id: order.offline_id, message: 'The sale does not add up.' });
        } else {
          synced.push({ offline_id: order.offline_id, inv_id: storeSale(order).inv_id });
        }
      }
      return [200, { status: 'success', synced, failed }];
    }
    if (method === 'POST' && path === '/v1/vendor/terminals') {
      const code = cloud.terminalCodes.get(body.device_id) ?? `0${cloud.terminalCodes.size + 1}`;
      cloud.terminalCodes.set(body.device_id, code);
      return [200, { status: 'success', terminal: { code, device_id: body.device_id } }];
    }
    if (method === 'POST' && path === '/v1/vendor/transactions') {
      const entry = { id: nextId++, ...body };
      cloud.cashEntries.push(entry);
      return [201, { status: 'success', transaction: entry }];
    }
    if ((method === 'PUT' || method === 'POST') && path.startsWith('/v1/vendor/settings')) {
      Object.assign(cloud.settings, body);
      return [200, { status: 'success', store: cloud.settings }];
    }
    if (method === 'GET' && path === '/v1/vendor/catalogue/changes')
      return [200, changesSince(Number(query.get('since')))];
    const records = cloud.records[collection];
    if (!records) return [404, { message: 'Not found.' }];
    if (method === 'GET' && !id)
      return [200, { status: 'success', [collection]: [...records.values()] }];
    const record = id ? records.get(id) : null;
    if (id && !record)
      return [404, { status: 'error', message: `No such ${COLLECTIONS[collection]}.` }];
    if (method === 'POST' && !id) {
      const created = { ...body, id: nextId++ };
      records.set(String(created.id), created);
      touched(collection, created);
      return [201, { status: 'success', [COLLECTIONS[collection]]: created }];
    }
    if (method === 'POST' && action === 'collect-due') {
      cloud.dueCollections.push({ customer_id: record.id, ...body });
      record.total_due = Math.max(0, (record.total_due ?? 0) - Number(body.amount));
      touched(collection, record);
      return [200, { status: 'success', message: 'Due collected successfully' }];
    }
    if (method === 'PUT' || (method === 'PATCH' && action === 'stock')) {
      Object.assign(record, body, { id: record.id });
      touched(collection, record);
      return [200, { status: 'success', [COLLECTIONS[collection]]: record }];
    }
    if (method === 'DELETE') {
      records.delete(id);
      deleted(collection, record.id);
      return [200, { status: 'success' }];
    }
    return [404, { message: 'Not found.' }];
  }

  // A client reference applies once: a repeat answers the first answer; the same reference
  // with another route or body is refused. Only 2xx answers are kept.
  function applyOnce(request) {
    const { client_ref: ref, ...body } = request.body;
    if (!ref) return route(request);
    const fingerprint = `${request.method} ${request.path} ${JSON.stringify(body)}`;
    const kept = cloud.refs.get(ref);
    if (kept) {
      if (kept.fingerprint !== fingerprint)
        return [
          422,
          { message: 'This client reference was already used for a different request.' },
        ];
      return kept.answer;
    }
    const result = route({ ...request, body });
    if (result[0] < 300) cloud.refs.set(ref, { fingerprint, answer: result });
    return result;
  }

  cloud.adapter = async (config) => {
    const request = parse(config);
    const name = `${request.method} ${request.path}`;
    cloud.requests.push({ name, body: request.body });
    const at = faults.findIndex((f) => name === f.route || name.startsWith(`${f.route}/`));
    const fault = at >= 0 ? faults.splice(at, 1)[0] : null;
    switch (fault?.fault) {
      case 'unreachable':
        throw noAnswer(config);
      case 'offline':
        return answer(config, 503, {
          status: 'error',
          offline: true,
          message: 'Cloud server unreachable (offline).',
        });
      case 'unauthorised':
        return answer(config, 401, { message: 'Unauthenticated.' });
      case 'refuse':
        return answer(config, 422, {
          status: 'error',
          message: fault.message ?? 'The given data was invalid.',
          errors: fault.errors,
        });
      case 'answer':
        return answer(config, fault.status ?? 200, fault.body);
      case 'commit-then-drop':
        applyOnce(request);
        throw noAnswer(config);
      case 'hold':
        return new Promise((resolve, reject) => {
          held.push(() => {
            try {
              resolve(answer(config, ...applyOnce(request)));
            } catch (error) {
              reject(error);
            }
          });
        });
      default:
        return answer(config, ...applyOnce(request));
    }
  };

  // How many requests carried this client reference.
  cloud.sentWithRef = (ref) => cloud.requests.filter((r) => r.body?.client_ref === ref).length;

  return cloud;
}
