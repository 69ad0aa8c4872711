import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeCloud, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage } from '../testing/renderConsolePage.jsx';
import ConsoleCustomersPage from './ConsoleCustomersPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const LIST = '/v1/superadmin/customers';
const CUSTOMERS = [
  {
    customer_name: 'kiran rao',
    customer_phone: '+91 98 7654',
    store: { name: 'Metro', currency: '$' },
    total_orders: 4,
    total_spent: 250,
    total_due: 12.5,
    last_order_date: '2026-05-01T10:00:00Z',
  },
  { customer_name: '', customer_phone: '555', total_due: 0 },
];

let cloud;
beforeEach(async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  cloud = await fakeCloud({
    [`GET ${LIST}`]: () => ({ data: CUSTOMERS, total: 2 }),
    'GET /v1/superadmin/settings': () => ({ default_currency: 'Rs.' }),
  });
});

async function open() {
  const user = userEvent.setup();
  renderConsolePage(ConsoleCustomersPage, { path: '/customers' });
  await screen.findByText('kiran rao');
  return user;
}

describe('customers directory', () => {
  it('draws dues in the store currency, else the platform currency', async () => {
    await open();
    const kiran = screen.getByText('kiran rao').closest('tr');
    expect(within(kiran).getByText('KI')).toBeInTheDocument();
    expect(within(kiran).getByText('$12.50 Due').dataset.tone).toBe('red');
    expect(within(kiran).getByText('4 Bills')).toBeInTheDocument();
    const walkIn = screen.getByText('Walk-in Customer').closest('tr');
    await waitFor(() => expect(within(walkIn).getByText('Clear (Rs.0.00)')).toBeInTheDocument());
    expect(within(walkIn).getByText('C')).toBeInTheDocument();
    expect(within(walkIn).getByText('N/A')).toBeInTheDocument();
    expect(within(walkIn).getByText('Retail Store')).toBeInTheDocument();
  });

  it('asks for the newest purchase first and sorts by the clicked header', async () => {
    const user = await open();
    expect(sentTo(cloud, 'GET', LIST)[0].params).toMatchObject({
      sort_by: 'last_order_date',
      sort_dir: 'desc',
    });
    await user.click(screen.getByRole('button', { name: 'Total Spent' }));
    await waitFor(() =>
      expect(sentTo(cloud, 'GET', LIST).at(-1).params).toMatchObject({
        sort_by: 'total_spent',
        sort_dir: 'asc',
      }),
    );
    await user.click(screen.getByRole('button', { name: 'Total Spent' }));
    await waitFor(() => expect(sentTo(cloud, 'GET', LIST).at(-1).params.sort_dir).toBe('desc'));
  });

  it('filters by outstanding due from page 1', async () => {
    const user = await open();
    await user.selectOptions(screen.getByLabelText('Due Balance:'), 'Has Outstanding Due');
    await waitFor(() =>
      expect(sentTo(cloud, 'GET', LIST).at(-1).params).toMatchObject({ has_due: 'true', page: 1 }),
    );
  });

  it("opens a customer's invoice history by the phone as stored", async () => {
    cloud.routes[`GET ${LIST}/%2B91%2098%207654`] = () => ({
      orders: [
        {
          id: 'abcdef1234',
          created_at: '2026-05-01T10:00:00Z',
          amount: 100,
          due: 40,
          user: { name: 'Ravi' },
        },
        { id: 2, order_number: 'INV-9', amount: 150, due: 0, payment_method: 'UPI' },
      ],
    });
    const user = await open();
    await user.click(
      within(screen.getByText('kiran rao').closest('tr')).getByRole('button', {
        name: 'Order History',
      }),
    );
    const dialog = screen.getByRole('dialog', { name: 'kiran rao - Invoices & Purchase History' });
    expect(await within(dialog).findByText('#abcdef12')).toBeInTheDocument();
    const first = within(dialog).getByText('#abcdef12').closest('tr');
    expect(within(first).getByText('$40.00')).toBeInTheDocument();
    const second = within(dialog).getByText('#INV-9').closest('tr');
    expect(within(second).getByText('Staff')).toBeInTheDocument();
    expect(within(second).getAllByRole('cell').at(-1)).toHaveTextContent(/^-$/);
    expect(within(dialog).getByText('+91 98 7654 • Store: Metro')).toBeInTheDocument();
  });
});
