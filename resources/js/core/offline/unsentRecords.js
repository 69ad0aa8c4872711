// Which cached records a replacing cache write must leave as they are: those a queued write
// still creates or changes (the device's version is the one the cloud has not seen yet), and
// which it must leave out: those a queued delete removed. Customers made at the counter for a
// queued sale (`local_` ids) are kept too, as the sale still names them.
import { recordOfPath } from '../api/apiPaths.js';

const text = (value) => (value === undefined || value === null ? null : String(value));

// {kept, deleted}: sets of ids as text, for the cached collection `collection`.
export function unsentIds(collection, { mutations = [], orders = [] } = {}) {
  const kept = new Set();
  const deleted = new Set();
  for (const mutation of mutations) {
    const record = recordOfPath(mutation?.url);
    if (record?.collection !== collection) continue;
    const id = text(record.id ?? mutation.localId);
    if (id === null) continue;
    if (mutation.method === 'delete') {
      deleted.add(id);
      kept.delete(id);
    } else {
      kept.add(id);
      deleted.delete(id);
    }
  }
  if (collection === 'customers') {
    for (const order of orders) {
      const id = text(order?.customer_id);
      if (id?.startsWith('local_')) kept.add(id);
    }
  }
  return { kept, deleted };
}

// The list to store: the cloud's list without what the device deleted or still changes, plus
// the device's own version of each record it still changes.
export function mergeUnsent(list, localRecords, { kept, deleted }) {
  const skip = (record) => kept.has(text(record?.id)) || deleted.has(text(record?.id));
  return [...list.filter((record) => !skip(record)), ...localRecords];
}
