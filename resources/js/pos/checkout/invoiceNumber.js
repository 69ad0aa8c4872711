// POS invoice numbers: "INV-<store code>-<terminal code>-<sequence>", unique across the
// terminals of a store: the terminal code tells terminals apart and the sequence, kept on the
// device, never repeats on it.
import { isTotalOffline } from '../../core/api/operatingMode.js';
import { takeInvoiceSequence } from '../../core/offline/offlineStore.js';
import { terminalCodeFor } from '../../core/session/terminal.js';

export function storeCode(storeId) {
  const raw = storeId === null || storeId === undefined ? 'STOR' : String(storeId);
  return raw
    .replace(/[^A-Za-z0-9]/g, '')
    .padStart(4, '0')
    .slice(0, 4)
    .toUpperCase();
}

export function formatInvoiceNumber(storeId, terminalCode, sequence) {
  return `INV-${storeCode(storeId)}-${terminalCode}-${String(sequence).padStart(6, '0')}`;
}

// Takes the next number of this terminal; rejects when the sequence could not be kept.
export async function nextInvoiceNumber(storeId) {
  const sequence = await takeInvoiceSequence();
  const code = terminalCodeFor(storeId, { totalOffline: isTotalOffline() });
  return formatInvoiceNumber(storeId, code, sequence);
}
