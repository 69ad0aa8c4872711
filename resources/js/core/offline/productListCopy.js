// A compact copy of the whole product list, kept as one text record in the settings store, so a
// large catalogue is read in one go instead of one record at a time (100,000 records take
// seconds to read one by one, their copy a fraction of a second).
//
// The copy is used only while it matches the products store. Every write to that store puts a
// new revision token into the settings store in the same transaction, and the copy names the
// token it was made at. Single edits made since are logged beside the copy and applied to it on
// reading (productListChanges.js); a copy that neither matches nor is bridged by the log is
// ignored and made again from the records.
import { requestResult, transactionDone } from './db.js';
import {
  appendChanges,
  applyChanges,
  changesSinceCopy,
  compareKeys,
  isStoreKey,
} from './productListChanges.js';
import { STORES } from './schema.js';

export const PRODUCTS_REVISION_KEY = 'products_revision';
export const PRODUCT_LIST_COPY_KEY = 'products_list_copy';
export const PRODUCT_CHANGES_KEY = 'products_list_changes';

const FORMAT = 2;

function newRevision() {
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
}

// Values that survive a JSON round trip unchanged at the top level of a record.
function isPlainValue(value) {
  if (value === null) return true;
  switch (typeof value) {
    case 'string':
    case 'boolean':
      return true;
    case 'number':
      return Number.isFinite(value);
    case 'object':
      return Array.isArray(value) || Object.getPrototypeOf(value) === Object.prototype;
    default:
      return false;
  }
}

// A small object of plain values, such as a product's category or brand.
function isFlatObject(value) {
  if (value === null || typeof value !== 'object') return false;
  if (Object.getPrototypeOf(value) !== Object.prototype) return false;
  return Object.values(value).every(
    (inner) => (inner === null || typeof inner !== 'object') && isPlainValue(inner),
  );
}

// Rows of records between two pauses when a copy is made in steps.
const ROWS_PER_STEP = 5000;

// Records grouped by shape (the list of their field names): rows of values, the shape first.
// Null when a record is not an object or holds a value text cannot carry exactly.
function* rowsByShape(records) {
  const shapes = [];
  const shapeIndex = new Map();
  const rows = new Array(records.length);
  for (let i = 0; i < records.length; i += 1) {
    if (i % ROWS_PER_STEP === ROWS_PER_STEP - 1) yield;
    const record = records[i];
    if (record === null || typeof record !== 'object' || Array.isArray(record)) return null;
    const fields = Object.keys(record).filter((field) => record[field] !== undefined);
    const signature = fields.join('\u0000');
    let shape = shapeIndex.get(signature);
    if (shape === undefined) {
      shape = shapes.length;
      shapes.push(fields);
      shapeIndex.set(signature, shape);
    }
    const row = [shape];
    for (const field of fields) {
      const value = record[field];
      if (!isPlainValue(value)) return null;
      row.push(value);
    }
    rows[i] = row;
  }
  return { shapes, rows };
}

// Per shape, the fields whose values are all small objects (or null): those repeat across the
// list, so each distinct one is stored once in `values` and the rows hold its position.
function* internSmallObjects(shapes, rows) {
  const interned = shapes.map((fields) => fields.map((_, f) => f));
  const seenObject = shapes.map((fields) => fields.map(() => false));
  for (let i = 0; i < rows.length; i += 1) {
    if (i % ROWS_PER_STEP === ROWS_PER_STEP - 1) yield;
    const row = rows[i];
    const shape = row[0];
    interned[shape] = interned[shape].filter((f) => {
      const value = row[f + 1];
      if (value !== null) seenObject[shape][f] = true;
      return value === null || isFlatObject(value);
    });
  }
  for (let shape = 0; shape < shapes.length; shape += 1) {
    interned[shape] = interned[shape].filter((f) => seenObject[shape][f]);
  }
  const values = [];
  const valueIndex = new Map();
  for (let i = 0; i < rows.length; i += 1) {
    if (i % ROWS_PER_STEP === ROWS_PER_STEP - 1) yield;
    const row = rows[i];
    for (const f of interned[row[0]]) {
      const value = row[f + 1];
      if (value === null) continue;
      const key = JSON.stringify(value);
      let at = valueIndex.get(key);
      if (at === undefined) {
        at = values.length;
        values.push(value);
        valueIndex.set(key, at);
      }
      row[f + 1] = at;
    }
  }
  return { interned, values };
}

// The making of a copy's text, pausing (yielding) between slices of rows; returns the text or
// null. The rows are written a slice at a time and joined, so no single step writes them all.
function* encodingSteps(records, revision) {
  const grouped = yield* rowsByShape(records);
  if (grouped === null) return null;
  const { shapes, rows } = grouped;
  const { interned, values } = yield* internSmallObjects(shapes, rows);
  const slices = [];
  for (let i = 0; i < rows.length; i += ROWS_PER_STEP) {
    slices.push(JSON.stringify(rows.slice(i, i + ROWS_PER_STEP)).slice(1, -1));
    yield;
  }
  const head = JSON.stringify({ format: FORMAT, revision, shapes, interned, values });
  return `${head.slice(0, -1)},"rows":[${slices.join(',')}]}`;
}

// Text of the records: each written as its values in the order of its shape, so field names
// are stored once per shape, and repeated small objects stored once. Null when a record holds a
// value text cannot carry exactly; such a list is simply read record by record. A field holding
// undefined is left out, as the record's own JSON would.
export function encodeProductList(records, revision) {
  const steps = encodingSteps(records, revision);
  let step = steps.next();
  while (!step.done) step = steps.next();
  return step.value;
}

// The records of a copy, or null when the text is not a copy this code can read. Every record
// gets its own copy of each small object.
export function decodeProductList(text) {
  let copy;
  try {
    copy = JSON.parse(text);
  } catch {
    return null;
  }
  if (copy?.format !== FORMAT || !Array.isArray(copy.rows) || !Array.isArray(copy.shapes)) {
    return null;
  }
  const { shapes, interned, values, rows } = copy;
  // Each record starts as a copy of its shape's template, so records of one shape share their
  // layout in memory and are built quickly.
  const templates = shapes.map((fields) => Object.fromEntries(fields.map((f) => [f, null])));
  const isInterned = shapes.map((fields, shape) => {
    const marks = fields.map(() => false);
    for (const f of interned[shape]) marks[f] = true;
    return marks;
  });
  const records = new Array(rows.length);
  for (let i = 0; i < rows.length; i += 1) {
    const row = rows[i];
    const shape = row[0];
    const fields = shapes[shape];
    const marks = isInterned[shape];
    const record = { ...templates[shape] };
    for (let f = 0; f < fields.length; f += 1) {
      const value = row[f + 1];
      record[fields[f]] = marks[f] && value !== null ? { ...values[value] } : value;
    }
    records[i] = record;
  }
  return { revision: copy.revision, records };
}

// The revision named in a copy's text, read without decoding the rows.
function revisionOfCopy(text) {
  const match = /^\{"format":\d+,"revision":("(?:[^"\\]|\\.)*")/.exec(text.slice(0, 200));
  return match ? JSON.parse(match[1]) : null;
}

// The records as the store holds them after putting them one by one: one per key (the last put
// wins), in key order. Null when a key is not a number or a text, whose order is not modelled.
export function asStored(records) {
  const byKey = new Map();
  for (const record of records) {
    const key = record?.id;
    if (!isStoreKey(key)) return null;
    byKey.set(key, record);
  }
  const keys = [...byKey.keys()].sort(compareKeys);
  return keys.map((key) => byKey.get(key));
}

// Inside a read-write transaction over the products and settings stores: records that the
// whole products store was replaced with `records`, and writes their copy in the same
// transaction, so records and copy are stored together or not at all. The copy is made a slice
// at a time, each slice started from the success of a small read, so the page gets its turn in
// between and the transaction stays open until the copy is written.
export function recordProductsReplaced(transaction, records) {
  const revision = newRevision();
  const settings = transaction.objectStore(STORES.settings);
  settings.put({ key: PRODUCTS_REVISION_KEY, value: revision });
  settings.delete(PRODUCT_CHANGES_KEY);
  const stored = asStored(records);
  if (stored === null) return;
  const steps = encodingSteps(stored, revision);
  const step = () => {
    let next;
    try {
      next = steps.next();
    } catch {
      return; // no copy: the next read makes one from the records
    }
    if (!next.done) settings.get(PRODUCTS_REVISION_KEY).onsuccess = step;
    else if (next.value !== null) settings.put({ key: PRODUCT_LIST_COPY_KEY, value: next.value });
  };
  step();
}

// Inside a read-write transaction over the products and settings stores: records edits of
// single products, each [key, record] or [key, null] for a delete, under a new revision, and
// logs them so the copy stays usable (see productListChanges.js).
export function recordProductsEdited(transaction, edits) {
  const revision = newRevision();
  const settings = transaction.objectStore(STORES.settings);
  // Requests run in order: these two read the values from before this write.
  const previousRequest = settings.get(PRODUCTS_REVISION_KEY);
  const logRequest = settings.get(PRODUCT_CHANGES_KEY);
  settings.put({ key: PRODUCTS_REVISION_KEY, value: revision });
  logRequest.onsuccess = () => {
    const previous = previousRequest.result?.value ?? null;
    const log = appendChanges(logRequest.result?.value, previous, revision, edits);
    if (log) settings.put({ key: PRODUCT_CHANGES_KEY, value: log });
    else settings.delete(PRODUCT_CHANGES_KEY);
  };
}

// Stores the copy `text`, made at `token` from the records read at `revision`, unless the
// products store has changed since that read. Resolves true when the copy was stored.
async function storeCopy(db, { text, token, revision }) {
  const transaction = db.transaction(STORES.settings, 'readwrite');
  const settings = transaction.objectStore(STORES.settings);
  const stored = await requestResult(settings.get(PRODUCTS_REVISION_KEY));
  if ((stored?.value ?? null) !== revision) {
    transaction.abort();
    return false;
  }
  if (revision === null) settings.put({ key: PRODUCTS_REVISION_KEY, value: token });
  settings.put({ key: PRODUCT_LIST_COPY_KEY, value: text });
  return transactionDone(transaction).then(
    () => true,
    () => false,
  );
}

// All products in key order, read in one transaction so copy, token and records agree. When
// they came from the records, `storeCopy()` stores a copy of them for the next read; the copy's
// text is made at once, before the caller can change the records it was given.
export async function readProductList(db) {
  const transaction = db.transaction([STORES.products, STORES.settings], 'readonly');
  const settings = transaction.objectStore(STORES.settings);
  const [revisionRecord, copyRecord, logRecord] = await Promise.all([
    requestResult(settings.get(PRODUCTS_REVISION_KEY)),
    requestResult(settings.get(PRODUCT_LIST_COPY_KEY)),
    requestResult(settings.get(PRODUCT_CHANGES_KEY)),
  ]);
  const revision = revisionRecord?.value ?? null;
  const copyText = copyRecord?.value;
  const copyRevision = typeof copyText === 'string' ? revisionOfCopy(copyText) : null;
  const changes =
    revision === null || copyRevision === null
      ? null
      : changesSinceCopy(logRecord?.value, copyRevision, revision);
  const decoded = changes ? decodeProductList(copyText) : null;
  if (decoded) return { records: applyChanges(decoded.records, changes), storeCopy: null };

  const records = await requestResult(transaction.objectStore(STORES.products).getAll());
  const token = revision ?? newRevision();
  const text = encodeProductList(records, token);
  const storeCopyOnce = text === null ? null : () => storeCopy(db, { text, token, revision });
  return { records, storeCopy: storeCopyOnce };
}
