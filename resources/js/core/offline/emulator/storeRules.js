// Session, store record, UPI and staff answers.
import { readLocalJsonStrict, STORAGE_KEYS, withoutStoreSecrets } from '../localKeys.js';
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

export const ENDPOINT_REFUSED =
  'The API endpoint URL must start with https:// (plain http:// only for this machine: localhost, 127.x.x.x or [::1]).';

// The gateway endpoint the cloud posts messages to: https, or plain http to a loopback address
// (a gateway running beside the cloud). Anything else would let a store make the cloud send
// requests to addresses inside its own network.
export function isAllowedEndpoint(url) {
  let parsed;
  try {
    parsed = new URL(url);
  } catch {
    return false;
  }
  if (parsed.protocol === 'https:') return parsed.hostname !== '';
  if (parsed.protocol !== 'http:') return false;
  const host = parsed.hostname;
  return host === 'localhost' || host === '[::1]' || /^127\.\d+\.\d+\.\d+$/.test(host);
}

// The write is queued first: the store record lives in localStorage, outside the queue's
// transaction, and a change must never be shown as saved unless it will reach the cloud.
// Secrets are neither kept nor queued: they never rest on the device, so a secret typed while
// the cloud is away has to be entered again.
export async function updateStoreRecord(request) {
  const endpoint = request.body.whatsapp_api_url;
  if (typeof endpoint === 'string' && endpoint.trim() !== '' && !isAllowedEndpoint(endpoint.trim()))
    throw new Error(ENDPOINT_REFUSED);
  const changes = withoutStoreSecrets(request.body);
  const merged = { ...readStoreRecord(), ...changes };
  await queueWrite(request, merged.id || 'store', changes);
  writeStoreRecord(merged);
  if (merged.currency) await saveCachedSetting('currency', merged.currency);
  await saveCachedSetting('store_settings', merged);
  return { status: 'success', store: merged };
}
