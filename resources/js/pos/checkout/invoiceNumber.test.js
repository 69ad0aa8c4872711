import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadHttpClient } from '../../core/api/apiClient.js';
import { dropCachedConnection } from '../../core/offline/offlineStore.js';
// Not a React hook: it gives the test an empty device database.
import { useFreshDatabase as emptyDeviceDatabase } from '../../core/offline/testing/freshDatabase.js';
import { registerTerminal } from '../../core/session/terminal.js';
import { createFakeCloud } from '../../core/sync/testing/fakeCloud.js';
import { formatInvoiceNumber, nextInvoiceNumber, storeCode } from './invoiceNumber.js';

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

  it('pads the sequence to at least six digits', () => {
    expect(formatInvoiceNumber(7, '01', 42)).toBe('INV-0007-01-000042');
    expect(formatInvoiceNumber(7, '0Z', 1234567)).toBe('INV-0007-0Z-1234567');
  });
});

describe('invoice numbers of a terminal', () => {
  let cloud;
  let client;
  beforeEach(async () => {
    emptyDeviceDatabase();
    vi.spyOn(Date, 'now').mockReturnValue(1_765_860_123_456);
    cloud = createFakeCloud();
    client = await loadHttpClient();
    client.defaults.adapter = cloud.adapter;
  });
  afterEach(() => vi.restoreAllMocks());

  // A terminal: its own device store and keys, signed in to store 7.
  async function terminal() {
    localStorage.clear();
    emptyDeviceDatabase();
    await registerTerminal(client, 7);
    return nextInvoiceNumber(7);
  }

  it('two terminals of one store selling in the same millisecond get different numbers', async () => {
    const first = await terminal();
    const second = await terminal();
    expect([first, second]).toEqual(['INV-0007-01-000001', 'INV-0007-02-000001']);
  });

  it('the same device keeps its code in the store, and its sequence across a reload', async () => {
    expect(await terminal()).toBe('INV-0007-01-000001');
    expect(await registerTerminal(client, 7)).toBe('01');
    dropCachedConnection();
    expect(await nextInvoiceNumber(7)).toBe('INV-0007-01-000002');
  });

  it.each([
    ['its localStorage copy', () => localStorage.removeItem('vesk_invoice_sequence')],
    ['its database', () => emptyDeviceDatabase()],
  ])('the sequence never repeats after the terminal loses %s', async (_name, lose) => {
    await terminal();
    await nextInvoiceNumber(7);
    lose();
    expect(await nextInvoiceNumber(7)).toBe('INV-0007-01-000003');
  });

  it('two windows of one terminal taking numbers at once get different ones', async () => {
    await terminal();
    const numbers = await Promise.all([nextInvoiceNumber(7), nextInvoiceNumber(7)]);
    expect(new Set(numbers).size).toBe(2);
  });

  it.each([
    [
      'a total-offline terminal',
      () => localStorage.setItem('vesk_operating_mode', 'total_offline'),
    ],
    [
      'a terminal the cloud gave no code',
      () => cloud.failNext('POST /v1/vendor/terminals', 'offline'),
    ],
  ])('%s numbers with a code of its own that the cloud never hands out', async (_name, arrange) => {
    localStorage.clear();
    arrange();
    await registerTerminal(client, 7);
    expect(await nextInvoiceNumber(7)).toMatch(/^INV-0007-X[0-9A-Z]{3}-000001$/);
  });
});
