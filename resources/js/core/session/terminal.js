// This terminal's identity for invoice numbers: a device id made once, and per store the short
// terminal code the cloud assigned to that device. A terminal without a code from the cloud
// (total-offline, or the cloud was not reachable at sign-in) uses a code of its own, "X" and
// three random characters, which the cloud never hands out.
import { API } from '../api/apiPaths.js';
import {
  readLocal,
  readLocalJson,
  STORAGE_KEYS,
  writeLocal,
  writeLocalJson,
} from '../offline/localKeys.js';

const DEVICE_ID_PATTERN = /^[A-Za-z0-9_-]{8,64}$/;
const CLOUD_CODE_PATTERN = /^[0-9A-WYZ][0-9A-Z]{1,7}$/;
const BASE36 = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';
const ALPHANUMERIC = `${BASE36}abcdefghijklmnopqrstuvwxyz`;

function randomText(alphabet, length) {
  const bytes = crypto.getRandomValues(new Uint8Array(length));
  return Array.from(bytes, (byte) => alphabet[byte % alphabet.length]).join('');
}

// Made once per device and kept; the cloud gives the same device the same code.
export function deviceId() {
  const stored = readLocal(STORAGE_KEYS.deviceId);
  if (stored && DEVICE_ID_PATTERN.test(stored)) return stored;
  const made = randomText(ALPHANUMERIC, 24);
  writeLocal(STORAGE_KEYS.deviceId, made);
  return made;
}

export function ownTerminalCode() {
  const stored = readLocal(STORAGE_KEYS.ownTerminalCode);
  if (stored && /^X[0-9A-Z]{3}$/.test(stored)) return stored;
  const made = `X${randomText(BASE36, 3)}`;
  writeLocal(STORAGE_KEYS.ownTerminalCode, made);
  return made;
}

function cloudCodes() {
  const codes = readLocalJson(STORAGE_KEYS.terminalCodes, {});
  return codes && typeof codes === 'object' && !Array.isArray(codes) ? codes : {};
}

export function cloudTerminalCode(storeId) {
  const code = cloudCodes()[String(storeId)];
  return typeof code === 'string' && CLOUD_CODE_PATTERN.test(code) ? code : null;
}

// The code used in this store's invoice numbers on this device.
export function terminalCodeFor(storeId, { totalOffline = false } = {}) {
  if (totalOffline || storeId === undefined || storeId === null) return ownTerminalCode();
  return cloudTerminalCode(storeId) ?? ownTerminalCode();
}

// Asks the cloud for this device's code in the signed-in store and keeps it. Resolves with the
// code, or null when the cloud gave none (the terminal then keeps using its own code).
export async function registerTerminal(client, storeId) {
  if (storeId === undefined || storeId === null) return null;
  try {
    const { data } = await client.post(
      API.terminals,
      { device_id: deviceId() },
      { cloudOnly: true },
    );
    const code = data?.terminal?.code;
    if (typeof code !== 'string' || !CLOUD_CODE_PATTERN.test(code)) return null;
    writeLocalJson(STORAGE_KEYS.terminalCodes, { ...cloudCodes(), [String(storeId)]: code });
    return code;
  } catch {
    return null;
  }
}
