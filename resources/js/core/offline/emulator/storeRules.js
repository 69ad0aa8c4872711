// Session, store record, UPI and staff answers.
import { readLocalJsonStrict, STORAGE_KEYS } from '../localKeys.js';
import { saveCachedSetting } from '../settings.js';
import { queueWrite } from './queue.js';
import { readStoreRecord, writeStoreRecord } from './storeRecord.js';

export function currentSession() {
  return {
    status: 'success',
    user: readLocalJsonStrict(STORAGE_KEYS.authUser, {}) ?? {},
    store: readStoreRecord(),
  };
}

export function upiPayload(request) {
  const store = readStoreRecord();
  const upiId = store.upi_id || '';
  const upiName = store.upi_name || store.name || 'Merchant';
  const amount = request.query('amount') || '0';
  const invoiceNo = request.query('invoice_no') || 'POS';
  // Every value is URI-encoded: none may add keys of its own to the payment link.
  const upiUri = upiId
    ? `upi://pay?pa=${encodeURIComponent(upiId)}&pn=${encodeURIComponent(upiName)}` +
      `&am=${encodeURIComponent(amount)}&cu=INR&tn=${encodeURIComponent(`Invoice-${invoiceNo}`)}`
    : '';
  return { status: 'success', upi_id: upiId, upi_name: upiName, upi_uri: upiUri };
}

export function storeRecordAnswer() {
  return { status: 'success', store: readLocalJsonStrict(STORAGE_KEYS.authStore, null) };
}

// The write is queued first: the store record lives in localStorage, outside the queue's
// transaction, and a change must never be shown as saved unless it will reach the cloud.
export async function updateStoreRecord(request) {
  const merged = { ...readStoreRecord(), ...request.body };
  await queueWrite(request, merged.id || 'store');
  writeStoreRecord(merged);
  if (merged.currency) await saveCachedSetting('currency', merged.currency);
  await saveCachedSetting('store_settings', merged);
  return { status: 'success', store: merged };
}
