import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeCloud, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage, stubBrowserBoxes } from '../testing/renderConsolePage.jsx';
import ConsoleUsersPage from './ConsoleUsersPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const LIST = '/v1/superadmin/users';
const USERS = [
  {
    id: 11,
    name: 'Asha',
    email: 'asha@x.test',
    rank: 'Admin',
    status: 'Active',
    store_id: 3,
    store: { name: 'Metro Mart' },
  },
  { id: 12, name: 'Root', email: 'root@x.test', rank: 'Super Admin', status: 'Inactive' },
  { id: 13, name: 'Ravi', email: 'ravi@x.test', rank: 'Staff', status: 'Suspended', store_id: 3 },
];

let cloud;
beforeEach(async () => {
  stubBrowserBoxes();
  cloud = await fakeCloud({
    [`GET ${LIST}`]: () => ({ data: USERS, total: 3 }),
    'GET /v1/superadmin/stores': () => ({ data: [{ id: 3, name: 'Metro Mart' }], total: 1 }),
    [`PUT ${LIST}/11`]: () => ({ status: 'success' }),
    [`PUT ${LIST}/12`]: () => ({ status: 'success' }),
    [`PUT ${LIST}/13`]: () => ({ status: 'success' }),
  });
});

async function open() {
  const user = userEvent.setup();
  renderConsolePage(ConsoleUsersPage, { path: '/users' });
  await screen.findByText('Asha');
  return user;
}

const row = (name) => screen.getByText(name).closest('tr');

describe('users list', () => {
  it('shows ranks, stores and no PIN', async () => {
    await open();
    expect(within(row('Asha')).getByText('Admin').dataset.tone).toBe('blue');
    expect(within(row('Root')).getByText('Super Admin').dataset.tone).toBe('purple');
    expect(within(row('Root')).getByText('Platform Wide')).toHaveClass('italic');
    expect(within(row('Asha')).getByText('••••')).toBeInTheDocument();
  });

  it.each([
    ['Asha', 'Block / Suspend User', 'Suspended'],
    ['Root', 'Block / Suspend User', 'Active'],
    ['Ravi', 'Unblock / Activate User', 'Active'],
  ])('the block button of %s sends status %s', async (name, title, status) => {
    const user = await open();
    await user.click(within(row(name)).getByRole('button', { name: title }));
    await waitFor(() => expect(cloud.requests.some((r) => r.method === 'PUT')).toBe(true));
    const put = cloud.requests.find((r) => r.method === 'PUT');
    expect(put.body).toMatchObject({ name, status });
    expect(put.body).not.toHaveProperty('pin');
    expect(put.body).not.toHaveProperty('password');
  });
});

describe('user form', () => {
  it('edits without showing the PIN or password and sends them blank to keep them', async () => {
    const user = await open();
    await user.click(within(row('Asha')).getByRole('button', { name: 'Edit User' }));
    const dialog = screen.getByRole('dialog', { name: 'Edit User Credentials' });
    const pin = within(dialog).getByLabelText('POS Cashier PIN (leave blank to keep)');
    const password = within(dialog).getByLabelText('Password (leave blank to keep)');
    expect(pin).toHaveValue('');
    expect(pin).toHaveAttribute('type', 'password');
    expect(password).toHaveValue('');
    expect(password).not.toBeRequired();
    expect(within(dialog).getByLabelText('Assigned Store')).toHaveValue('3');
    await user.click(within(dialog).getByRole('button', { name: 'Update User' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(sentTo(cloud, 'PUT', `${LIST}/11`)[0].body).toEqual({
      name: 'Asha',
      phone: '',
      email: 'asha@x.test',
      password: '',
      pin: '',
      rank: 'Admin',
      status: 'Active',
      store_id: '3',
    });
  });

  it.each([
    ['with stores', [{ id: 3, name: 'Metro Mart' }], '3'],
    ['when no store exists', [], ''],
  ])('a new user starts %s with the first store, else Global', async (_name, stores, storeId) => {
    cloud.routes['GET /v1/superadmin/stores'] = () => ({ data: stores, total: stores.length });
    const user = await open();
    await waitFor(() => expect(sentTo(cloud, 'GET', '/v1/superadmin/stores')).toHaveLength(1));
    await user.click(screen.getByRole('button', { name: 'Add New User' }));
    const dialog = screen.getByRole('dialog', { name: 'Add New User & Cashier' });
    expect(within(dialog).getByLabelText('Password *')).toBeRequired();
    expect(within(dialog).getByLabelText('POS Cashier PIN (4 Digits)')).toHaveAttribute(
      'maxlength',
      '6',
    );
    expect(within(dialog).getByLabelText('Role / Rank')).toHaveValue('Staff');
    const store = within(dialog).getByLabelText('Assigned Store');
    expect(store).toHaveValue(storeId);
    expect(store.options[0].text).toBe('Global (None)');
  });
});
