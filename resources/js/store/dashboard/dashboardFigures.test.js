import { describe, expect, it } from 'vitest';
import { dashboardCards, INITIAL_METRICS } from './dashboardFigures.js';

const figures = (metrics, store) =>
  Object.fromEntries(dashboardCards(metrics, store).map((card) => [card.title, card.figure]));

const metrics = {
  today_sales: 120.5,
  total_sales: 9876.25,
  total_orders: 42,
  total_products: 315,
  current_balance: 300,
};

describe('dashboard cards', () => {
  it('start at zero with the currency and "0 total completed orders"', () => {
    const cards = dashboardCards(INITIAL_METRICS, { currency: '৳' });
    expect(cards.map(({ title, figure, caption }) => [title, figure, caption])).toEqual([
      ["Today's Sales", '৳ 0.00', 'Counter sales revenue today'],
      ['All-Time Revenue', '৳ 0.00', '0 total completed orders'],
      ['Cash Drawer Balance', '৳ 0.00', 'Net physical register cash'],
      ['Active Products', '0', 'Barcoded inventory items'],
    ]);
  });

  it.each([
    ['a balance of 1250 wins over the metrics', { balance: 1250 }, 'Rs. 1250.00'],
    ['a balance as text', { balance: '1250.5' }, 'Rs. 1250.50'],
    ['a balance of 0 gives way to the metrics', { balance: 0 }, 'Rs. 300.00'],
    ['an empty balance gives way to the metrics', { balance: '' }, 'Rs. 300.00'],
    ['no balance', {}, 'Rs. 300.00'],
    ['no store record', null, 'Rs. 300.00'],
  ])('drawer balance: %s', (_, store, shown) => {
    expect(figures(metrics, store)['Cash Drawer Balance']).toBe(shown);
  });

  it.each([
    ['the store currency', { currency: '€' }, metrics, '€ 120.50', '€ 9876.25'],
    ['"Rs." without a currency', {}, metrics, 'Rs. 120.50', 'Rs. 9876.25'],
    ['missing figures as 0', { currency: '₹' }, {}, '₹ 0.00', '₹ 0.00'],
    [
      'figures sent as text',
      {},
      { today_sales: '15.5', total_sales: '7' },
      'Rs. 15.50',
      'Rs. 7.00',
    ],
  ])('money figures with %s', (_, store, record, today, total) => {
    expect(figures(record, store)).toMatchObject({
      "Today's Sales": today,
      'All-Time Revenue': total,
    });
  });

  it('shows the counts as received', () => {
    const cards = dashboardCards(metrics, {});
    expect(cards[1].caption).toBe('42 total completed orders');
    expect(cards[3].figure).toBe('315');
  });
});
