import { describe, expect, it } from 'vitest';
import { barWidths, chartDays, dashboardCards, NO_FIGURE } from './dashboardFigures.js';

describe('7-day bar widths', () => {
  it.each([
    [
      [0, 50, 100],
      [0, 50, 100],
    ],
    [
      [0, 0, 0],
      [0, 0, 0],
    ],
    [
      [1, 3],
      [33, 100],
    ],
    [
      ['20', null, '80.0'],
      [25, 0, 100],
    ],
  ])('%j draws %j percent', (revenues, widths) => expect(barWidths(revenues)).toEqual(widths));

  it('reads a missing chart as no days', () => expect(chartDays({})).toEqual([]));
});

describe('dashboard cards', () => {
  const values = (stats) => dashboardCards(stats, '₹').map((card) => [card.value, card.tag]);

  it('formats the figures in the platform currency', () => {
    expect(
      values({
        total_revenue: 1234567.891,
        total_stores: 14,
        active_stores: 6,
        total_users: '18',
        net_profit: -500.5,
        total_expenses: 0,
      }),
    ).toEqual([
      ['₹1,234,567.89', 'All Orders'],
      ['14', '6 Active'],
      ['18', 'Staff & Admins'],
      ['-₹500.50', 'After Expenses'],
      ['₹0.00', 'Platform Outflow'],
    ]);
  });

  it.each([
    ['the local engine answer', { status: 'success', data: [] }],
    [
      'figures that are not numbers',
      { total_revenue: 'n/a', total_stores: null, net_profit: true },
    ],
  ])('shows dashes for %s', (_name, stats) => {
    expect(values(stats).map(([value]) => value)).toEqual(Array(5).fill(NO_FIGURE));
    expect(values(stats)[1][1]).toBe(`${NO_FIGURE} Active`);
  });
});
