import { describe, expect, it } from 'vitest';
import { cloudOrdersOf, invoiceFigures, markOffline, mergeInvoices } from './invoiceList.js';

const offline = (inv, extra) => markOffline({ offline_id: inv, inv_id: inv, ...extra });
const cloud = (inv, extra) => ({ id: Number(inv.slice(-2)), inv_id: inv, ...extra });
const keys = (list) => list.map((o) => `${o.is_offline ? 'offline' : 'cloud'}:${o.inv_id}`);

describe('merging offline sales with the cloud orders', () => {
  it.each([
    [
      'offline only',
      [offline('INV-A-02'), offline('INV-A-01')],
      [],
      ['offline:INV-A-02', 'offline:INV-A-01'],
    ],
    [
      'cloud only',
      [],
      [cloud('INV-A-11'), cloud('INV-A-10')],
      ['cloud:INV-A-11', 'cloud:INV-A-10'],
    ],
    [
      'both, one sale in both under one invoice number: listed once, from the cloud',
      [offline('INV-A-12'), offline('INV-A-03')],
      [cloud('INV-A-12'), cloud('INV-A-10')],
      ['offline:INV-A-03', 'cloud:INV-A-12', 'cloud:INV-A-10'],
    ],
    [
      'an uploaded sale the cloud stored under another number',
      [offline('INV-A-04')],
      [cloud('INV-A-04-2', { client_inv_id: 'INV-A-04' })],
      ['cloud:INV-A-04-2'],
    ],
    [
      'a filter reaches only the cloud: every offline sale stays, paid or not',
      [offline('INV-A-05', { due: 0 }), offline('INV-A-06', { due: 40 })],
      [cloud('INV-A-13', { due: 25, status: 'Due' })],
      ['offline:INV-A-05', 'offline:INV-A-06', 'cloud:INV-A-13'],
    ],
  ])('%s', (_name, offlineOrders, cloudOrders, expected) => {
    expect(keys(mergeInvoices(offlineOrders, cloudOrders))).toEqual(expected);
  });

  it('marks an offline sale and gives it its offline key as id', () => {
    expect(markOffline({ offline_id: 'OFF-1', inv_id: 'INV-9' })).toMatchObject({
      id: 'OFF-1',
      is_offline: true,
    });
    expect(markOffline({ inv_id: 'INV-9' }).id).toBe('INV-9');
  });
});

describe('reading the cloud answer and a row', () => {
  const list = [cloud('INV-A-10')];
  it.each([
    ['a page under orders.data', { orders: { data: list, total: 1 } }, list],
    ['a list under orders', { orders: list }, list],
    ['a list under data', { data: list }, list],
    ['nothing usable', { orders: 'none' }, []],
  ])('takes %s', (_name, answer, expected) => {
    expect(cloudOrdersOf(answer)).toEqual(expected);
  });

  it.each([
    ['items missing count as 1', {}, { itemCount: 1 }],
    ['a list counts its entries', { items: [{}, {}, {}] }, { itemCount: 3 }],
    [
      'amounts sent as text are numbers',
      { amount: '250.00', paid: '200', due: '50.5' },
      { netTotal: 250, paid: 200, due: 50.5 },
    ],
    ['amounts that are not numbers are 0', { amount: 'abc', paid: null }, { netTotal: 0, paid: 0 }],
    [
      'the receipt fall-backs',
      { total_amount: 90, paid_amount: 60, due_amount: 30 },
      { netTotal: 90, paid: 60, due: 30 },
    ],
  ])('%s', (_name, order, expected) => {
    expect(invoiceFigures(order)).toMatchObject(expected);
  });
});
