// The signed-in store record kept in `auth_store`, whose `balance` is the cash in hand. A
// malformed record throws, so the emulator answers with an error instead of overwriting it.
import { readLocalJsonStrict, setAuthStore, STORAGE_KEYS } from '../localKeys.js';
import { toNumber } from '../normalize.js';

export function readStoreRecord() {
  return readLocalJsonStrict(STORAGE_KEYS.authStore, {}) ?? {};
}

export function writeStoreRecord(store) {
  setAuthStore(store);
}

export function readBalance() {
  return toNumber(readStoreRecord().balance);
}

export function writeBalance(balance) {
  writeStoreRecord({ ...readStoreRecord(), balance });
}
