import { describe, expect, it } from 'vitest';
import { makeInvoiceNumber, storeCode } from './invoiceNumber.js';

describe('store code', () => {
  it.each([
    [7, '0007'],
    ['ab-12345', 'AB12'],
    [undefined, 'STOR'],
    [null, 'STOR'],
    ['x', '000X'],
    ['--', '0000'],
    [123456, '1234'],
  ])('store id %s gives %s', (id, expected) => {
    expect(storeCode(id)).toBe(expected);
  });
});

describe('invoice number', () => {
  it('takes the last six digits of the clock', () => {
    expect(makeInvoiceNumber(7, 1765860123456)).toBe('INV-0007-123456');
    expect(makeInvoiceNumber('ab-12345', 1765860000042)).toBe('INV-AB12-000042');
  });

  it.each([
    ['a taken number moves to the next one', 1000123456, ['INV-0007-123456'], 'INV-0007-123457'],
    [
      'several taken numbers are all skipped',
      1000000010,
      ['INV-0007-000010', 'INV-0007-000011'],
      'INV-0007-000012',
    ],
    ['the digits wrap after 999999', 1000999999, ['INV-0007-999999'], 'INV-0007-000000'],
    ['another store code is not a collision', 1000000010, ['INV-0008-000010'], 'INV-0007-000010'],
  ])('%s', (_name, nowMs, taken, expected) => {
    expect(makeInvoiceNumber(7, nowMs, (n) => taken.includes(n))).toBe(expected);
  });
});
