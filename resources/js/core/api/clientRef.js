// Client references: the id a write gets when it is first recorded, sent with it as `client_ref`
// every time, so the cloud applies it once however often it arrives.

const CLIENT_REF_PATTERN = /^[A-Za-z0-9_.:-]{1,64}$/;

function randomSuffix() {
  return Math.random().toString(36).slice(2, 8).padEnd(6, '0');
}

// `<prefix><milliseconds>_<6 random base-36 characters>`: unique on this device and, with the
// random part, across the terminals of a store writing in the same millisecond.
export function newClientRef(prefix = 'mut_', nowMs = Date.now()) {
  return `${prefix}${nowMs}_${randomSuffix()}`;
}

export function isClientRef(value) {
  return typeof value === 'string' && CLIENT_REF_PATTERN.test(value);
}

// The body as sent: the stored body plus its reference.
export function withClientRef(body, ref) {
  const base = body && typeof body === 'object' && !Array.isArray(body) ? body : {};
  return { ...base, client_ref: ref };
}

// The body as stored in a queue: without a reference (the queued record carries its own).
export function withoutClientRef(body) {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return body ?? {};
  const { client_ref: _ref, ...rest } = body;
  return rest;
}
