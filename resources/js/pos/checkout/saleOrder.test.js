import { afterEach, describe, expect, it } from 'vitest';
import { buildSaleOrder } from './saleOrder.js';

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

const sale = (now) =>
  buildSaleOrder({
    cart: [],
    totals: { subtotal: 0, discountAmount: 0, netPayable: 0 },
    method: 'Cash',
    paid: 0,
    due: 0,
    customer: null,
    customerName: '',
    customerPhone: '',
    invoiceNumber: 'INV-0007-01-000001',
    now,
  });

describe('the date and time of a sale are the terminal local ones', () => {
  it.each([
    // 02:10 in India on the 16th is still the 15th in UTC.
    ['Asia/Kolkata', '2026-12-15T20:40:00Z', '2026-12-16', /^0?2:10/],
    // 20:00 in California on the 15th is already the 16th in UTC.
    ['America/Los_Angeles', '2026-12-16T04:00:00Z', '2026-12-15', /^(20:00|0?8:00\sPM)/],
  ])('in %s at %s', (timeZone, instant, date, time) => {
    process.env.TZ = timeZone;
    const order = sale(new Date(instant));
    expect(order.date).toBe(date);
    expect(order.time).toMatch(time);
  });
});
