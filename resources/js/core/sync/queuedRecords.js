// The queued work of this device as a synchronisation run and the sync control see it: what
// this session may send now, what waits for a person (refused, or made in total-offline mode),
// and how old the oldest unsent sale is.
import { isImportable, isSendableBy } from '../offline/queueOwner.js';
import { createdRecord, referenceKey } from './idMapping.js';

// A sale a checkout is still sending gets this long past the checkout's time limit before a
// run sends it too (after a reload or crash it is simply part of the queue).
const SENDING_GRACE_MS = 10000;

const BOOKKEEPING = ['owner', 'sync_state', 'sending_since', 'refused', 'attempts'];

// The order as uploaded: without the device's own bookkeeping.
export function uploadForm(order) {
  const form = { ...order };
  for (const field of BOOKKEEPING) delete form[field];
  return form;
}

function isFreshSale(order, nowMs, checkoutTimeLimitMs) {
  return (
    order?.sync_state === 'sending' &&
    nowMs - (Number(order.sending_since) || 0) < checkoutTimeLimitMs + SENDING_GRACE_MS
  );
}

const byQueueOrder = (a, b) =>
  (Number(a.queued_at) || Date.parse(a.created_at) || 0) -
  (Number(b.queued_at) || Date.parse(b.created_at) || 0);

// What a run of `session` ({store_id}) sends now. `waiting` holds the reference keys of records
// whose create is queued (sent in this run or not), so work naming them waits for the create;
// `heldOrders` are this store's sales not sent in this run, whose customers' payments wait.
export function selectWork({ mutations, orders, payments }, session, nowMs, checkoutTimeLimitMs) {
  const mine = (record) => isSendableBy(record, session);
  const ready = (record) => mine(record) && !record.refused;
  const ownMutations = mutations.filter(mine);
  const waiting = ownMutations
    .map(createdRecord)
    .filter(Boolean)
    .map(({ collection, localId }) => referenceKey(collection, localId));
  const ownOrders = orders.filter(mine);
  const sendable = (order) => !order.refused && !isFreshSale(order, nowMs, checkoutTimeLimitMs);
  return {
    mutations: ownMutations.filter((m) => !m.refused).sort(byQueueOrder),
    orders: ownOrders.filter(sendable).sort(byQueueOrder),
    heldOrders: ownOrders.filter((order) => !sendable(order)),
    payments: payments.filter(ready).sort(byQueueOrder),
    waiting,
  };
}

// The figures of the sync control for `session` (null while signed out): records waiting to be
// sent, records that need a person (refused writes and notices), work made in total-offline mode
// that only an import sends, and the creation time (ms) of the oldest unsent sale or null. A
// total-offline session sends nothing: its own sales are what waits.
export function queueSummary({ mutations, orders, payments, notices }, session) {
  const all = [...mutations, ...orders, ...payments];
  if (session?.total_offline) {
    const own = orders.filter((order) => order.owner?.total_offline || !order.owner);
    return { waiting: own.length, attention: 0, importable: null, oldestUnsentAt: oldest(own) };
  }
  const mine = (record) => isSendableBy(record, session);
  const kinds = (list) => list.filter(isImportable).length;
  const importable = {
    orders: kinds(orders),
    mutations: kinds(mutations),
    payments: kinds(payments),
  };
  const total = importable.orders + importable.mutations + importable.payments;
  return {
    waiting: all.filter((record) => mine(record) && !record.refused).length,
    attention: all.filter((record) => mine(record) && record.refused).length + notices.length,
    importable: total > 0 ? { ...importable, total } : null,
    oldestUnsentAt: oldest(orders.filter(mine)),
  };
}

function oldest(orders) {
  const times = orders.map((order) => Date.parse(order.created_at)).filter(Number.isFinite);
  return times.length ? Math.min(...times) : null;
}
