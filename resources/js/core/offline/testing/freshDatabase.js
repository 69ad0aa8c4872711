// Test helper: every test starts with an empty IndexedDB and no cached connection.
import { IDBFactory } from 'fake-indexeddb';
import { dropCachedConnection } from '../db.js';

export function useFreshDatabase() {
  dropCachedConnection();
  globalThis.indexedDB = new IDBFactory();
}

export function removeIndexedDb() {
  dropCachedConnection();
  globalThis.indexedDB = undefined;
}
