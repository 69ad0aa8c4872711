// The log of single product edits made since the compact product list copy was written, so the
// copy stays usable after a sale or a quick item: a read applies the log to the copy. Pure
// functions over the stored log value { base, revision, changes }: `base` is the revision of the
// copy the log starts from, `revision` the products' revision after the last logged edit, and
// `changes` the edits in order, each [key, record] or [key, null] for a delete.

// Beyond this many edits the log is dropped, and the next read makes a new copy.
export const MAX_LOGGED_CHANGES = 1000;

export function isStoreKey(key) {
  return typeof key === 'string' || (typeof key === 'number' && !Number.isNaN(key));
}

// Key order of the products store for number and text keys: numbers first, then texts.
export function compareKeys(a, b) {
  if (typeof a !== typeof b) return typeof a === 'number' ? -1 : 1;
  if (a < b) return -1;
  return a > b ? 1 : 0;
}

// The log after `edits` moved the products from revision `previous` to `revision`; null when no
// log can be kept (no revision before, a key the order does not model, or too many edits).
export function appendChanges(log, previous, revision, edits) {
  if (previous === null || !edits.every(([key]) => isStoreKey(key))) return null;
  const continued = log?.revision === previous ? log : { base: previous, changes: [] };
  const changes = [...continued.changes, ...edits];
  if (changes.length > MAX_LOGGED_CHANGES) return null;
  return { base: continued.base, revision, changes };
}

// The edits that lead from the copy at `copyRevision` to the products at `revision`: none when
// the copy is current, the log's when it bridges the two, else null (the copy is out of date).
export function changesSinceCopy(log, copyRevision, revision) {
  if (copyRevision === revision) return [];
  if (log && log.base === copyRevision && log.revision === revision) return log.changes;
  return null;
}

function positionOf(records, key) {
  let low = 0;
  let high = records.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (compareKeys(records[middle].id, key) < 0) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Applies the edits to `records` (in key order, changed in place) and returns them.
export function applyChanges(records, changes) {
  for (const [key, record] of changes) {
    const at = positionOf(records, key);
    const present = at < records.length && compareKeys(records[at].id, key) === 0;
    if (record === null) {
      if (present) records.splice(at, 1);
    } else if (present) {
      records[at] = record;
    } else {
      records.splice(at, 0, record);
    }
  }
  return records;
}
