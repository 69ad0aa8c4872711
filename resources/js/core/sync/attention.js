// Queued work that needs a person: writes the cloud refused (retry or discard) and notices about
// sent work (dismiss), and work made in total-offline mode (import into the signed-in store).
import { recordOfPath } from '../api/apiPaths.js';
import { isImportable, isSendableBy } from '../offline/queueOwner.js';

const SINGULAR = {
  products: 'product',
  categories: 'category',
  brands: 'brand',
  customers: 'customer',
};

function money(value) {
  const n = Number(value);
  return Number.isFinite(n) ? n.toFixed(2) : String(value ?? '');
}

function nameOf(data) {
  return data?.name ? ` “${data.name}”` : '';
}

// What a queued mutation does, in a few words.
function describeMutation(mutation) {
  const { method, url, data } = mutation;
  const record = recordOfPath(url);
  if (record) {
    const noun = SINGULAR[record.collection];
    if (record.rest === '/stock') return `Stock of ${noun} ${record.id} set to ${data?.stock}`;
    if (method === 'delete') return `Delete ${noun} ${record.id}`;
    if (method === 'post' && record.id === null) return `New ${noun}${nameOf(data)}`;
    return `Change to ${noun} ${record.id}${nameOf(data)}`;
  }
  if (url.includes('/transactions'))
    return `Cash ${data?.type === 'out' ? 'out' : 'in'} of ${money(data?.amount)}`;
  if (url.includes('/settings')) return 'Store settings';
  return `${method.toUpperCase()} ${url}`;
}

function describe(kind, record) {
  switch (kind) {
    case 'order':
      return `Sale ${record.inv_id} of ${money(record.amount)}`;
    case 'payment':
      return `Due payment of ${money(record.amount)} from ${record.customer_name || `customer ${record.customer_id}`}`;
    case 'notice':
      return `Sale ${record.sent_inv_id} was stored by the cloud as ${record.stored_inv_id}`;
    default:
      return describeMutation(record);
  }
}

const item = (kind, record) => ({
  kind,
  id: kind === 'order' ? record.offline_id : record.id,
  what: describe(kind, record),
  when: record.refused?.at ?? record.created_at,
  made: record.created_at,
  message:
    kind === 'notice'
      ? 'Check the printed receipt: it carries the number sent.'
      : record.refused?.message,
  record,
});

// The refused writes of this session's store and the notices, oldest first.
export function attentionItems({ mutations, orders, payments, notices }, session) {
  const refused = (record) => record.refused && isSendableBy(record, session);
  return [
    ...mutations.filter(refused).map((r) => item('mutation', r)),
    ...orders.filter(refused).map((r) => item('order', r)),
    ...payments.filter(refused).map((r) => item('payment', r)),
    ...notices.map((r) => item('notice', r)),
  ].sort((a, b) => String(a.made).localeCompare(String(b.made)));
}

const withoutRefusal = ({ refused: _refused, ...record }) => record;

// Puts a refused write back in the queue for the next run.
export function retryItem(store, { kind, record }) {
  if (kind === 'mutation') return store.updateOfflineMutation(withoutRefusal(record));
  if (kind === 'order') return store.saveOfflineOrder(withoutRefusal(record));
  if (kind === 'payment') return store.saveOfflineDuePayment(withoutRefusal(record));
  return Promise.resolve();
}

// Removes a refused write (it never reaches the cloud) or dismisses a notice.
export function discardItem(store, { kind, id }) {
  if (kind === 'mutation') return store.removeOfflineMutation(id);
  if (kind === 'order') return store.removeOfflineOrder(id);
  if (kind === 'payment') return store.removeOfflineDuePayment(id);
  return store.removeSyncNotice(id);
}

// Hands work made in total-offline mode (or before records had an owner) to the signed-in
// store, so the next run sends it. Resolves with the numbers imported.
export async function importOfflineWork(store, { mutations, orders, payments }, session) {
  const owner = { store_id: session.store_id, user_id: session.user_id, total_offline: false };
  const adopt = (record) => ({
    ...record,
    owner: { ...owner, imported_from: record.owner ?? null },
  });
  const counts = { orders: 0, mutations: 0, payments: 0 };
  for (const order of orders.filter(isImportable)) {
    await store.saveOfflineOrder(adopt(order));
    counts.orders += 1;
  }
  for (const mutation of mutations.filter(isImportable)) {
    await store.updateOfflineMutation(adopt(mutation));
    counts.mutations += 1;
  }
  for (const payment of payments.filter(isImportable)) {
    await store.saveOfflineDuePayment(adopt(payment));
    counts.payments += 1;
  }
  return counts;
}
