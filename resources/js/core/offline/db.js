// The one IndexedDB connection of the page and small promise helpers over requests and
// transactions.
import { forgetProductSnapshot } from './productSnapshot.js';
import { DB_NAME, DB_VERSION, upgradeDatabase } from './schema.js';

export const NO_DATABASE_MESSAGE = 'IndexedDB not available';

let connection = null;
let opening = null;

function indexedDbFactory() {
  return typeof globalThis !== 'undefined' && globalThis.indexedDB ? globalThis.indexedDB : null;
}

function openDatabase(factory) {
  return new Promise((resolve, reject) => {
    const request = factory.open(DB_NAME, DB_VERSION);
    request.onupgradeneeded = () => upgradeDatabase(request.result, request.transaction);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// Opens (and upgrades) the database once per page; resolves with the connection, or null when
// the browser has no IndexedDB. A failed open is not cached, so the next call tries again.
export async function initDb() {
  if (connection) return connection;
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
export function strictWriteTransaction(db, storeName) {
  return db.transaction(storeName, 'readwrite', { durability: 'strict' });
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
