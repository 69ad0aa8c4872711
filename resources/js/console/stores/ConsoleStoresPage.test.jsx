// The stores page over the real API client with a faked network.
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeCloud, reply, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage, stubBrowserBoxes } from '../testing/renderConsolePage.jsx';
import ConsoleStoresPage from './ConsoleStoresPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const LIST = '/v1/superadmin/stores';
const STORES = [
  {
    id: 'a1b2c3d4e5f6',
    name: 'Metro Mart',
    email: 'm@x.test',
    phone: '',
    currency: '$',
    status: 'Active',
    balance: 1234.5,
  },
  { id: 7, name: 'Corner Shop', currency: '', status: 'Inactive', balance: '99', pin: '1234' },
  { id: 8, name: 'Closed Co', currency: '৳', status: 'Suspended', balance: 0 },
];

let cloud;
beforeEach(async () => {
  stubBrowserBoxes();
  cloud = await fakeCloud({
    [`GET ${LIST}`]: () => ({ status: 'success', data: STORES, total: 3 }),
    'GET /v1/superadmin/settings': () => ({ settings: { default_currency: 'Rs.' } }),
  });
});

async function open() {
  const user = userEvent.setup();
  renderConsolePage(ConsoleStoresPage, { path: '/stores' });
  await screen.findByRole('link', { name: 'Metro Mart' });
  return user;
}

const row = (name) => screen.getByRole('link', { name }).closest('tr');
const loads = () => sentTo(cloud, 'GET', LIST).filter((r) => r.params.page !== undefined).length;

describe('stores list', () => {
  it('draws each store with its own currency, else the platform currency, and a masked PIN', async () => {
    await open();
    expect(within(row('Metro Mart')).getByText('$1,234.50')).toBeInTheDocument();
    expect(within(row('Metro Mart')).getByText('ID: a1b2c3d4...')).toBeInTheDocument();
    await waitFor(() =>
      expect(within(row('Corner Shop')).getByText('Rs.99.00')).toBeInTheDocument(),
    );
    expect(within(row('Closed Co')).getByText('৳0.00')).toBeInTheDocument();
    expect(within(row('Corner Shop')).queryByText('1234')).toBeNull();
    expect(within(row('Closed Co')).getByText('Suspended').dataset.tone).toBe('red');
    expect(within(row('Corner Shop')).getByText('Inactive').dataset.tone).toBe('amber');
  });

  it.each([
    ['Metro Mart', 'Block Store', 'Blocked'],
    ['Corner Shop', 'Block Store', 'Active'],
    ['Closed Co', 'Unblock Store', 'Active'],
  ])(
    'the block button of %s (%s) sends the row as %s, without its PIN',
    async (name, title, status) => {
      const user = await open();
      cloud.routes[`PUT ${LIST}/${STORES.find((s) => s.name === name).id}`] = () => ({
        status: 'success',
      });
      const before = loads();
      await user.click(within(row(name)).getByRole('button', { name: title }));
      await waitFor(() => expect(loads()).toBe(before + 1));
      const [put] = cloud.requests.filter((r) => r.method === 'PUT');
      expect(put.body).toMatchObject({ name, status });
      expect(put.body).not.toHaveProperty('pin');
    },
  );

  it("alerts the cloud's reason for a refused delete and does not reload", async () => {
    const user = await open();
    cloud.routes[`DELETE ${LIST}/7`] = () =>
      reply(409, { status: 'error', message: 'The store has unpaid payouts.' });
    const before = loads();
    await user.click(within(row('Corner Shop')).getByRole('button', { name: 'Delete Store' }));
    expect(window.confirm).toHaveBeenCalledWith(
      "Are you sure you want to delete store 'Corner Shop'? This action cannot be undone.",
    );
    await waitFor(() =>
      expect(window.alert).toHaveBeenCalledWith(
        'Failed to delete store: The store has unpaid payouts.',
      ),
    );
    expect(loads()).toBe(before);
  });

  it('sends nothing when the delete is not confirmed', async () => {
    const user = await open();
    window.confirm.mockReturnValue(false);
    await user.click(within(row('Corner Shop')).getByRole('button', { name: 'Delete Store' }));
    expect(cloud.requests.some((r) => r.method === 'DELETE')).toBe(false);
  });

  it('runs a bulk action on the selected stores, then clears the selection', async () => {
    const user = await open();
    cloud.routes[`POST ${LIST}/bulk`] = () => ({ status: 'success' });
    await user.click(within(row('Metro Mart')).getByRole('checkbox'));
    await user.click(within(row('Closed Co')).getByRole('checkbox'));
    expect(screen.getByText('2 selected')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Block / Deactivate Selected' }));
    expect(window.confirm).toHaveBeenCalledWith(
      "Are you sure you want to perform 'deactivate' on 2 store(s)?",
    );
    await waitFor(() => expect(screen.queryByText('2 selected')).toBeNull());
    expect(sentTo(cloud, 'POST', `${LIST}/bulk`)[0].body).toEqual({
      action: 'deactivate',
      ids: ['a1b2c3d4e5f6', 8],
    });
  });
});

describe('store form', () => {
  it.each([
    ['a new store', null, { currency: '$', vat_percent: '0', status: 'Active' }],
    [
      'a store without currency',
      'Corner Shop',
      { currency: '₹', vat_percent: '0', status: 'Inactive' },
    ],
  ])('starts %s with its defaults', async (_name, storeName, expected) => {
    const user = await open();
    if (storeName)
      await user.click(within(row(storeName)).getByRole('button', { name: 'Edit Store' }));
    else await user.click(screen.getByRole('button', { name: 'Add New Store' }));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByLabelText('Currency')).toHaveValue(expected.currency);
    expect(within(dialog).getByLabelText('VAT %')).toHaveValue(0);
    expect(within(dialog).getByLabelText('Status')).toHaveValue(expected.status);
  });

  it('keeps the form open with the cloud message when the save is refused', async () => {
    const user = await open();
    cloud.routes[`POST ${LIST}`] = () =>
      reply(422, { status: 'error', message: 'Invalid', errors: { name: ['The name is taken.'] } });
    await user.click(screen.getByRole('button', { name: 'Add New Store' }));
    await user.type(screen.getByLabelText('Store Name *'), 'Metro Mart');
    await user.click(screen.getByRole('button', { name: 'Create Store' }));
    await waitFor(() =>
      expect(window.alert).toHaveBeenCalledWith('Failed to save store: The name is taken.'),
    );
    expect(screen.getByRole('dialog', { name: 'Register New Store' })).toBeInTheDocument();

    cloud.routes[`POST ${LIST}`] = () => ({ status: 'success' });
    await user.click(screen.getByRole('button', { name: 'Create Store' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(sentTo(cloud, 'POST', LIST).at(-1).body).toMatchObject({
      name: 'Metro Mart',
      currency: '$',
    });
  });
});

describe('console pages and store users', () => {
  it('shows a store user one line instead of the page, and calls nothing', async () => {
    renderConsolePage(ConsoleStoresPage, {
      path: '/stores',
      user: { id: 9, name: 'Cashier', rank: 'Staff', store_id: 3 },
    });
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'This page is for the platform operator (Super Admin); your account works in its store.',
    );
    expect(screen.queryByRole('table')).toBeNull();
    expect(cloud.requests.filter((r) => r.path.startsWith('/v1/superadmin'))).toEqual([]);
  });
});
