// Cached settings ({key, value} records) and the database warm-up of the sign-in page.
import { dbOrNull, initDb, requestResult, transactionDone } from './db.js';
import { STORES } from './schema.js';

export async function saveCachedSetting(key, value) {
  const db = await dbOrNull();
  if (!db) return;
  try {
    const transaction = db.transaction(STORES.settings, 'readwrite');
    transaction.objectStore(STORES.settings).put({ key, value });
    await transactionDone(transaction);
  } catch (error) {
    console.error('Error saving cached setting', error);
  }
}

// The stored value, or null when absent, unreadable or without a database.
export async function getCachedSetting(key) {
  const db = await dbOrNull();
  if (!db) return null;
  try {
    const store = db.transaction(STORES.settings, 'readonly').objectStore(STORES.settings);
    const record = await requestResult(store.get(key));
    return record?.value ?? null;
  } catch {
    return null;
  }
}

// Opens the database ahead of the first offline sign-in; it adds no records.
export async function seedDefaultOfflineData() {
  try {
    await initDb();
  } catch (error) {
    console.warn('Failed initializing offline DB:', error);
  }
}
