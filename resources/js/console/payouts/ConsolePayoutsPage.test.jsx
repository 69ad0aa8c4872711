import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, expect, it, vi } from 'vitest';
import { fakeCloud, reply, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage, stubBrowserBoxes } from '../testing/renderConsolePage.jsx';
import ConsolePayoutsPage from './ConsolePayoutsPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const LIST = '/v1/superadmin/payouts';
const PAYOUTS = [
  {
    id: 1,
    store: { name: 'Metro Mart', currency: '$' },
    user: { name: 'Asha' },
    amount: 12000,
    payment_method: 'UPI',
    status: 'Pending',
  },
  { id: 2, store: { name: 'Corner Shop' }, amount: 10, payment_method: 'Bank', status: 'Approved' },
];

let cloud;
beforeEach(async () => {
  stubBrowserBoxes();
  cloud = await fakeCloud({ [`GET ${LIST}`]: () => ({ data: PAYOUTS, total: 2 }) });
});

const row = (store) => screen.getByText(store).closest('tr');

it('offers a decision only for pending payouts', async () => {
  renderConsolePage(ConsolePayoutsPage, { path: '/payouts' });
  await screen.findByText('Metro Mart');
  expect(within(row('Metro Mart')).getByText('$12,000.00')).toBeInTheDocument();
  expect(within(row('Metro Mart')).getByText('Req by: Asha')).toBeInTheDocument();
  expect(within(row('Corner Shop')).getByText('Processed')).toBeInTheDocument();
  expect(within(row('Corner Shop')).queryByRole('button', { name: 'Approve' })).toBeNull();
  expect(within(row('Corner Shop')).getAllByRole('cell')[4]).toHaveTextContent(/^-$/);
});

it.each([
  ['Approve', 'Approved'],
  ['Reject', 'Rejected'],
])('%s confirms and sends %s; a refusal alerts the cloud reason', async (button, status) => {
  const user = userEvent.setup();
  cloud.routes[`PUT ${LIST}/1/status`] = () =>
    reply(409, { status: 'error', message: 'This payout was already processed.' });
  renderConsolePage(ConsolePayoutsPage, { path: '/payouts' });
  await screen.findByText('Metro Mart');
  await user.click(within(row('Metro Mart')).getByRole('button', { name: button }));
  expect(window.confirm).toHaveBeenCalledWith(
    `Are you sure you want to mark payout as '${status}'?`,
  );
  await waitFor(() =>
    expect(window.alert).toHaveBeenCalledWith(
      'Failed to update payout status: This payout was already processed.',
    ),
  );
  expect(sentTo(cloud, 'PUT', `${LIST}/1/status`)[0].body).toEqual({ status });
});
