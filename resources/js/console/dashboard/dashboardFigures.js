// What the console dashboard shows of the statistics answer. An answer without figures (the
// local engine's empty answer, or a failed load) shows a dash in each card instead of breaking.
import { isFigure, moneyText } from '../shared/money.js';

export const NO_FIGURE = '—';

const count = (value) => (isFigure(value) ? String(Number(value)) : NO_FIGURE);
const money = (value, currency) => (isFigure(value) ? moneyText(value, currency) : NO_FIGURE);

export function dashboardCards(stats, currency) {
  return [
    {
      key: 'revenue',
      label: 'Gross Platform Revenue',
      value: money(stats.total_revenue, currency),
      tag: 'All Orders',
    },
    {
      key: 'stores',
      label: 'Registered Stores',
      value: count(stats.total_stores),
      tag: `${count(stats.active_stores)} Active`,
    },
    {
      key: 'users',
      label: 'Total Platform Users',
      value: count(stats.total_users),
      tag: 'Staff & Admins',
    },
    {
      key: 'profit',
      label: 'Net Platform Profit',
      value: money(stats.net_profit, currency),
      tag: 'After Expenses',
    },
    {
      key: 'expenses',
      label: 'Total Expenses Logged',
      value: money(stats.total_expenses, currency),
      tag: 'Platform Outflow',
    },
  ];
}

// Each day's revenue as a whole percentage of the largest day's (a largest of 0 counts as 1).
export function barWidths(revenues) {
  const numbers = revenues.map((value) => Math.max(0, Number(value) || 0));
  const largest = Math.max(0, ...numbers) || 1;
  return numbers.map((value) => Math.round((value / largest) * 100));
}

export function chartDays(stats) {
  const days = Array.isArray(stats.sales_chart) ? stats.sales_chart : [];
  const widths = barWidths(days.map((day) => day.daily_revenue));
  return days.map((day, index) => ({
    date: day.order_date ?? NO_FIGURE,
    revenue: Number(day.daily_revenue) || 0,
    orders: Number(day.daily_orders) || 0,
    width: widths[index],
  }));
}

export function recentStores(stats) {
  return Array.isArray(stats.recent_stores) ? stats.recent_stores : [];
}

export const storeContact = (store) => store.phone || store.email || 'No contact';
