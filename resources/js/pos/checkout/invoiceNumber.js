// POS invoice numbers: "INV-<store code>-<last 6 digits of the clock in ms>".

export function storeCode(storeId) {
  const raw = storeId === null || storeId === undefined ? 'STOR' : String(storeId);
  return raw
    .replace(/[^A-Za-z0-9]/g, '')
    .padStart(4, '0')
    .slice(0, 4)
    .toUpperCase();
}

// The six clock digits repeat every 1,000 s, so a number already held by an offline order or
// made earlier on this page is skipped: the digits are counted up (wrapping) until one is free.
export function makeInvoiceNumber(storeId, nowMs, isTaken = () => false) {
  const prefix = `INV-${storeCode(storeId)}-`;
  let digits = Math.floor(nowMs) % 1000000;
  for (let tries = 0; tries < 1000000; tries += 1) {
    const number = prefix + String(digits).padStart(6, '0');
    if (!isTaken(number)) return number;
    digits = (digits + 1) % 1000000;
  }
  throw new Error('No free invoice number left for this store code');
}
