// Who a queued record belongs to: the store and user signed in when it was recorded, and whether
// it was made in total-offline mode. A synchronisation run sends only the signed-in store's
// records made outside total-offline mode; the rest waits for its own store, or, for
// total-offline work, for an explicit import.
import { isTotalOffline } from '../api/operatingMode.js';
import { getAuthStore, getAuthUser } from './localKeys.js';

const text = (value) =>
  value === undefined || value === null || value === '' ? null : String(value);

export function currentQueueOwner() {
  const user = getAuthUser();
  const store = getAuthStore();
  return {
    store_id: text(store?.id ?? user?.store_id),
    user_id: text(user?.id),
    total_offline: isTotalOffline(),
  };
}

// The record with its owner: the one it already has, else the current session.
export function withOwner(record, owner = currentQueueOwner()) {
  return record?.owner ? record : { ...record, owner };
}

// Sent by a run of this session: the signed-in store's work made outside total-offline mode.
export function isSendableBy(record, session) {
  const owner = record?.owner;
  return Boolean(
    owner &&
    owner.total_offline !== true &&
    owner.store_id !== null &&
    session?.store_id !== null &&
    owner.store_id === text(session?.store_id),
  );
}

// Work that only an explicit import sends: made in total-offline mode, or recorded before
// records carried an owner (nobody can tell which store it belongs to).
export function isImportable(record) {
  return !record?.owner || record.owner.total_offline === true;
}
