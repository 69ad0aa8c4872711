// In-memory copy of the cached products, in key order, so a search over a large catalogue does
// not read the whole store on every keystroke. Every product write goes through the store
// module, which tells this copy about it; the copy changes only after a write commits.

let snapshot = null; // { records, positions: Map<key, index> } or null when not loaded
let generation = 0; // bumped when a write is issued, so a load that raced it is discarded

// A write to the products store was issued; `keepLoaded` keeps the copy for a single-record
// save, which patches it after commit.
export function productWriteIssued({ keepLoaded = false } = {}) {
  generation += 1;
  if (!keepLoaded) snapshot = null;
}

export function productSaved(record) {
  const at = snapshot?.positions.get(record.id);
  if (at === undefined)
    snapshot = null; // a new key would need its place in key order
  else snapshot.records[at] = record;
}

async function loadedSnapshot(loadAll) {
  if (snapshot) return snapshot;
  const started = generation;
  const records = await loadAll();
  const loaded = { records, positions: new Map(records.map((record, i) => [record.id, i])) };
  if (started === generation) snapshot = loaded;
  return loaded;
}

// Copies of the products that satisfy `predicate`, in key order; callers may change them.
export async function findProducts(loadAll, predicate) {
  const { records } = await loadedSnapshot(loadAll);
  return records.filter(predicate).map((record) => structuredClone(record));
}

// Copies of all products when the in-memory copy is loaded (much faster than reading the
// store again), else null.
export function copyOfAllProducts() {
  return snapshot ? structuredClone(snapshot.records) : null;
}

export function forgetProductSnapshot() {
  snapshot = null;
  generation += 1;
}
