// The terminal's invoice sequence: a counter kept on the device and never handed out twice. It
// lives in the settings store, taken and moved on in one strict-durability transaction (so two
// windows of the terminal never take the same value), with a copy in localStorage; the next
// value is one above the larger of the two, so losing either one alone never repeats a number.
import { dbOrNull, requestResult, strictWriteTransaction, transactionDone } from './db.js';
import { readLocal, STORAGE_KEYS, writeLocal } from './localKeys.js';
import { STORES } from './schema.js';

const SETTING_KEY = 'invoice_sequence';

function copied() {
  const value = Number(readLocal(STORAGE_KEYS.invoiceSequence));
  return Number.isSafeInteger(value) && value > 0 ? value : 0;
}

async function takeFromDatabase(db) {
  const transaction = strictWriteTransaction(db, STORES.settings);
  const settings = transaction.objectStore(STORES.settings);
  const stored = await requestResult(settings.get(SETTING_KEY));
  const current = Number(stored?.value);
  const next = Math.max(Number.isSafeInteger(current) ? current : 0, copied()) + 1;
  settings.put({ key: SETTING_KEY, value: next });
  await transactionDone(transaction);
  return next;
}

// Resolves with the next sequence value; rejects when neither store could keep it.
export async function takeInvoiceSequence() {
  const db = await dbOrNull();
  let next = null;
  if (db) {
    try {
      next = await takeFromDatabase(db);
    } catch (error) {
      console.error('Invoice sequence could not be stored in IndexedDB', error);
    }
  }
  const value = next ?? copied() + 1;
  try {
    writeLocal(STORAGE_KEYS.invoiceSequence, String(value));
  } catch (error) {
    if (next === null) throw error;
  }
  if (next === null && copied() !== value)
    throw new Error('The invoice sequence could not be kept');
  return value;
}
