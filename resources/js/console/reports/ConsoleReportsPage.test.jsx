import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, expect, it, vi } from 'vitest';
import { fakeCloud, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage } from '../testing/renderConsolePage.jsx';
import ConsoleReportsPage from './ConsoleReportsPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const SUMMARY = '/v1/superadmin/reports/business-summary';
let cloud;
beforeEach(async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  cloud = await fakeCloud({
    'GET /v1/superadmin/stores': () => ({ data: [{ id: 3, name: 'Metro', currency: '$' }] }),
    [`GET ${SUMMARY}`]: ({ params }) => ({
      gross_sales: 1000,
      total_orders: 4,
      total_discount: 10,
      total_expenses: 990,
      net_profit: params.store_id ? -1 : 0,
      payment_breakdown: params.store_id
        ? []
        : [{ payment_method: '', count: 4, total_amount: 1000 }],
    }),
  });
});

const netProfit = () => screen.getByText('Net Profit').nextElementSibling;

it('colours the net profit and applies the filters only on demand', async () => {
  const user = userEvent.setup();
  renderConsolePage(ConsoleReportsPage, { path: '/reports' });
  await screen.findByText('Payment Methods Breakdown');
  expect(sentTo(cloud, 'GET', SUMMARY)[0].params).toEqual({});
  expect(netProfit()).toHaveTextContent('₹0.00');
  expect(netProfit()).toHaveClass('text-emerald-600');
  expect(screen.getByText('4 Invoices Issued')).toBeInTheDocument();
  expect(screen.getByText('Cash')).toBeInTheDocument();

  await waitFor(() => expect(screen.getByLabelText('Store:').options).toHaveLength(2));
  await user.selectOptions(screen.getByLabelText('Store:'), 'Metro');
  await user.type(screen.getByLabelText('From:'), '2026-05-01');
  expect(sentTo(cloud, 'GET', SUMMARY)).toHaveLength(1);
  await user.click(screen.getByRole('button', { name: 'Apply Filter' }));
  await waitFor(() => expect(netProfit()).toHaveTextContent('-$1.00'));
  expect(netProfit()).toHaveClass('text-red-600');
  expect(sentTo(cloud, 'GET', SUMMARY)[1].params).toEqual({
    store_id: '3',
    date_from: '2026-05-01',
  });
  expect(screen.getByText('No transactions recorded for this period.')).toBeInTheDocument();
});
