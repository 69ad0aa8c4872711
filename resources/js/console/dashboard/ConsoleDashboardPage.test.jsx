import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, expect, it, vi } from 'vitest';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { fakeCloud } from '../testing/fakeCloud.js';
import { renderConsolePage } from '../testing/renderConsolePage.jsx';
import ConsoleDashboardPage from './ConsoleDashboardPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const STATS = {
  total_revenue: 2500,
  total_stores: 2,
  active_stores: 1,
  total_users: 5,
  net_profit: 2000,
  total_expenses: 500,
  sales_chart: [
    { order_date: '2026-05-01', daily_revenue: 0, daily_orders: 0 },
    { order_date: '2026-05-02', daily_revenue: 50, daily_orders: 1 },
    { order_date: '2026-05-03', daily_revenue: 100, daily_orders: 3 },
  ],
  recent_stores: [
    { id: 1, name: 'Metro', phone: '', email: 'm@x.test', status: 'Active' },
    { id: 2, name: 'Corner', status: 'Pending' },
  ],
};

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));

it('shows the figures in the platform currency, the bars and the recent stores', async () => {
  await fakeCloud({
    'GET /v1/superadmin/dashboard-stats': () => STATS,
    'GET /v1/superadmin/settings': () => ({ default_currency: '$' }),
  });
  renderConsolePage(ConsoleDashboardPage);
  await screen.findByRole('heading', { name: 'Platform Overview' });
  await waitFor(() => expect(screen.getByTestId('card-revenue')).toHaveTextContent('$2,500.00'));
  expect(screen.getByText('1 Active')).toBeInTheDocument();
  expect(screen.getAllByTestId('sales-bar').map((bar) => bar.style.width)).toEqual([
    '0%',
    '50%',
    '100%',
  ]);
  expect(screen.getByText('$100 (3 orders)')).toBeInTheDocument();
  expect(screen.getByText('m@x.test')).toBeInTheDocument();
  expect(screen.getByText('No contact')).toBeInTheDocument();
  expect(screen.getByText('Pending').dataset.tone).toBe('grey');
});

it('shows dashes for the local engine answer while offline, and the figures after a refresh', async () => {
  useFreshDatabase();
  await fakeCloud({ 'GET /v1/superadmin/dashboard-stats': () => STATS });
  const online = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
  const user = userEvent.setup();
  renderConsolePage(ConsoleDashboardPage);
  await screen.findByRole('heading', { name: 'Platform Overview' }, { timeout: 10000 });
  expect(screen.getByTestId('card-revenue')).toHaveTextContent('—');
  expect(screen.getByTestId('card-stores')).toHaveTextContent('—');
  expect(screen.getByRole('alert')).toHaveTextContent('Cloud server unreachable (offline).');
  expect(screen.getByText('No sales recorded in the last 7 days.')).toBeInTheDocument();
  expect(screen.getByText('No stores created yet.')).toBeInTheDocument();

  online.mockReturnValue(true);
  await user.click(screen.getByRole('button', { name: 'Refresh Data' }));
  await waitFor(() => expect(screen.getByTestId('card-stores')).toHaveTextContent('2'));
  expect(screen.queryByRole('alert')).toBeNull();
});
