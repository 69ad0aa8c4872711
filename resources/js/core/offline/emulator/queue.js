// The emulator's queueing rule: writes answered locally are queued for replay, except in
// total-offline mode, whose work never reaches the cloud. A queued write keeps the client
// reference its request came with (a page fall-back's), so the cloud applies it once even when
// the page's own call reached it. Queueing that fails makes the whole answer fail: nothing is
// reported as kept when it is not.
import { isTotalOffline } from '../../api/operatingMode.js';
import { buildPendingMutation, putDurably } from '../queues.js';
import { STORES } from '../schema.js';

// The pending mutation for this request, or null in total-offline mode.
export function mutationFor(request, localId, data = request.body) {
  if (isTotalOffline()) return null;
  return buildPendingMutation({
    id: request.clientRef,
    method: request.method,
    url: request.path,
    data,
    localId,
  });
}

// Options for a cached-record write that stores its queued mutation in the same transaction.
export function queuedWith(request, localId, data) {
  const mutation = mutationFor(request, localId, data);
  return { queued: mutation ? [{ storeName: STORES.pendingMutations, record: mutation }] : [] };
}

// Queues the write on its own (writes that change no cached record, or localStorage only).
export async function queueWrite(request, localId, data) {
  const mutation = mutationFor(request, localId, data);
  if (mutation) await putDurably(STORES.pendingMutations, mutation);
}
