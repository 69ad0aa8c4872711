// Normalisation of records saved on the device, shared by the store and the local API emulator.

// Numeric value of a field as a number, 0 when it has none ("12.5" -> 12.5, "abc" -> 0).
export function toNumber(value) {
  const number = typeof value === 'number' ? value : parseFloat(value);
  return Number.isFinite(number) ? number : 0;
}

export function isEmpty(value) {
  return value === undefined || value === null || value === '';
}

// First value that is not undefined, null or empty text.
export function firstNonEmpty(...values) {
  return values.find((value) => !isEmpty(value));
}

// A path or body id as a key: a number when the text is a finite number, else the text.
export function idFromText(text) {
  const number = Number(text);
  return text !== '' && Number.isFinite(number) ? number : text;
}

let lastLocalId = 0;

// An id for a record made on the device: the current time in milliseconds, moved on by one when
// another record of this page already took that millisecond.
export function newLocalId() {
  lastLocalId = Math.max(Date.now(), lastLocalId + 1);
  return lastLocalId;
}

// Missing, 0 or empty ids become a new local id (the current time in milliseconds); numeric text with a
// non-zero value becomes a number; any other text ("local_17", "0") stays as it is.
export function normalizeId(id) {
  if (id === undefined || id === null || id === 0 || id === '') return newLocalId();
  if (typeof id === 'number') return id;
  const number = Number(id);
  return Number.isFinite(number) && number !== 0 ? number : id;
}

export function withNormalizedId(record) {
  return { ...record, id: normalizeId(record?.id) };
}

export function normalizeProduct(product) {
  const record = withNormalizedId(product);
  return {
    ...record,
    price: toNumber(record.price),
    cost_price: toNumber(isEmpty(record.cost_price) ? record.purchase_price : record.cost_price),
    stock: toNumber(record.stock),
    status: record.status || 'Active',
  };
}

export function normalizeCustomer(customer) {
  const record = withNormalizedId(customer);
  return { ...record, total_due: toNumber(record.total_due) };
}

// Identity of a text id as IndexedDB keys: both the number and the text form, so a record
// stored under 12 and one stored under "12" are both found.
export function keyForms(id) {
  const text = String(id);
  const number = Number(text);
  return text.trim() !== '' && Number.isFinite(number) ? [number, text] : [text];
}
