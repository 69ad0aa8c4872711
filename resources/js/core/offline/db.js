// The one IndexedDB connection of the page and small promise helpers over requests and
// transactions.
import { forgetProductSnapshot } from './productSnapshot.js';
import { DB_NAME, DB_VERSION, upgradeDatabase } from './schema.js';

export const NO_DATABASE_MESSAGE = 'IndexedDB not available';

let connection = null;
let opening = null;
// An open that another page's older connection holds up: it stays pending until that page lets
// go, and meanwhile every caller is answered at once instead of waiting.
let heldUp = null;
// Set once another page opened a newer version: this page's code is older than the database,
// so it stops using it and asks to be reloaded.
let replaced = false;

// State of the database that a person must act on: null, 'blocked' (another window holds an
// older version open) or 'reload' (a newer version is open in another window).
let notice = null;
const noticeListeners = new Set();

function setNotice(next) {
  notice = next;
  for (const listener of noticeListeners) listener(next);
}

export function databaseNotice() {
  return notice;
}

// Calls `listener` with every change of the notice; returns the function that stops it.
export function onDatabaseNotice(listener) {
  noticeListeners.add(listener);
  return () => noticeListeners.delete(listener);
}

export const BLOCKED_MESSAGE =
  'The device database is held open by another Vesk window with an older version.';
export const REPLACED_MESSAGE = 'A newer version of Vesk is open in another window.';

function indexedDbFactory() {
  return typeof globalThis !== 'undefined' && globalThis.indexedDB ? globalThis.indexedDB : null;
}

// A newer version opened elsewhere: close at once so its upgrade can go ahead, and ask for a
// reload rather than write with code that no longer matches the database.
function watch(db) {
  db.onversionchange = () => {
    db.close();
    if (connection === db) connection = null;
    replaced = true;
    setNotice('reload');
  };
  db.onclose = () => {
    if (connection === db) connection = null;
  };
  return db;
}

function openDatabase(factory) {
  return new Promise((resolve, reject) => {
    const request = factory.open(DB_NAME, DB_VERSION);
    let blocked = false;
    request.onupgradeneeded = () => upgradeDatabase(request.result, request.transaction);
    request.onblocked = () => {
      blocked = true;
      heldUp = request;
      setNotice('blocked');
      reject(new Error(BLOCKED_MESSAGE));
    };
    request.onsuccess = () => {
      const db = watch(request.result);
      if (!blocked) return resolve(db);
      // The other window let go: the page's calls from now on use the upgraded database.
      heldUp = null;
      connection = db;
      setNotice(null);
    };
    request.onerror = () => {
      if (blocked) heldUp = null;
      reject(request.error);
    };
  });
}

// Opens (and upgrades) the database once per page; resolves with the connection, or null when
// the browser has no IndexedDB. A failed open is not cached, so the next call tries again. While
// another window holds the upgrade up, or after a newer version replaced this one, it rejects at
// once: callers fall back as without a database and nothing waits on the other window.
export async function initDb() {
  if (connection) return connection;
  if (replaced) throw new Error(REPLACED_MESSAGE);
  if (heldUp) throw new Error(BLOCKED_MESSAGE);
  const factory = indexedDbFactory();
  if (!factory) {
    console.warn('IndexedDB is not supported in this browser.');
    return null;
  }
  opening ??= openDatabase(factory);
  try {
    connection = await opening;
    return connection;
  } catch (error) {
    console.error('IndexedDB open error:', error);
    throw error;
  } finally {
    opening = null;
  }
}

// Closes and forgets the cached connection (used when the page swaps its IndexedDB factory, as
// the tests do for a fresh database each time).
export function dropCachedConnection() {
  connection?.close();
  connection = null;
  opening = null;
  heldUp = null;
  replaced = false;
  notice = null;
  forgetProductSnapshot();
}

// The connection, or null when there is none or it cannot be opened; for operations that never
// reject.
export async function dbOrNull() {
  try {
    return await initDb();
  } catch {
    return null;
  }
}

// The connection, or a rejection with the open error or "IndexedDB not available".
export async function requireDb() {
  const db = await initDb();
  if (!db) throw new Error(NO_DATABASE_MESSAGE);
  return db;
}

export function requestResult(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// Resolves when the transaction commits; rejects with its error when it fails or aborts.
export function transactionDone(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error ?? new Error('Transaction aborted'));
  });
}

// Read-write transaction whose commit is flushed to disk before `complete` fires, for records
// that must survive a crash or power cut once the caller has been told they are stored.
export function strictWriteTransaction(db, storeNames) {
  return db.transaction(storeNames, 'readwrite', { durability: 'strict' });
}

export function getAllRecords(db, storeName) {
  return requestResult(db.transaction(storeName, 'readonly').objectStore(storeName).getAll());
}

// All records of a store in key order; an empty list without a database or on any failure.
export async function readAll(storeName) {
  const db = await dbOrNull();
  if (!db) return [];
  try {
    return await getAllRecords(db, storeName);
  } catch {
    return [];
  }
}

// The first `limit` records of a store in key order and how many records it holds, read in one
// transaction: a long list's first rows without reading the whole store. Nothing (no records,
// total 0) without a database or on any failure.
export async function readFirst(storeName, limit) {
  const db = await dbOrNull();
  if (!db) return { records: [], total: 0 };
  try {
    const store = db.transaction(storeName, 'readonly').objectStore(storeName);
    const [records, total] = await Promise.all([
      requestResult(store.getAll(null, limit)),
      requestResult(store.count()),
    ]);
    return { records, total };
  } catch {
    return { records: [], total: 0 };
  }
}
