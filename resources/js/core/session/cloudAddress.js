// The cloud API address a person may type on the sign-in page: https, or plain http only for
// this computer (a cloud on the loopback interface), or a path on this program's own server,
// whose relay reaches the cloud over https. A password must never travel in the clear.

export const CLOUD_ADDRESS_HTTPS_TEXT =
  'The cloud address must start with https:// (plain http:// only for this computer: localhost or 127.0.0.1).';
export const CLOUD_ADDRESS_INVALID_TEXT =
  'Enter the cloud address as a full address, for example https://cloud.example.com/api.';

const LOOPBACK_HOST = /^(localhost|127(?:\.\d{1,3}){3}|\[::1\])$/i;

// Null when the address may be used, else the text to show.
export function cloudAddressProblem(text) {
  const value = String(text ?? '').trim();
  if (value.startsWith('/') && !value.startsWith('//')) return null;
  let url;
  try {
    url = new URL(value);
  } catch {
    return CLOUD_ADDRESS_INVALID_TEXT;
  }
  if (url.protocol === 'https:') return null;
  if (url.protocol === 'http:' && LOOPBACK_HOST.test(url.hostname)) return null;
  return CLOUD_ADDRESS_HTTPS_TEXT;
}
