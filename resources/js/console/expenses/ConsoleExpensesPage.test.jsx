import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, expect, it, vi } from 'vitest';
import { localDate } from '../../core/localDate.js';
import { fakeCloud, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage } from '../testing/renderConsolePage.jsx';
import ConsoleExpensesPage from './ConsoleExpensesPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const LIST = '/v1/superadmin/expenses';
let cloud;
beforeEach(async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  cloud = await fakeCloud({
    [`GET ${LIST}`]: () => ({
      data: [{ id: 4, title: 'Hosting', amount: '1500', store: { name: 'Metro', currency: '$' } }],
      total: 1,
    }),
    'GET /v1/superadmin/stores': () => ({ data: [{ id: 3, name: 'Metro' }] }),
    [`POST ${LIST}`]: () => ({ status: 'success' }),
  });
});

it('starts the expense form from its defaults each time and sends the six fields', async () => {
  const user = userEvent.setup();
  renderConsolePage(ConsoleExpensesPage, { path: '/expenses' });
  const row = (await screen.findByText('Hosting')).closest('tr');
  expect(within(row).getByText('-$1,500.00')).toHaveClass('text-red-600');
  expect(within(row).getByText('No description')).toBeInTheDocument();
  expect(within(row).getByText('General')).toBeInTheDocument();

  for (const round of [1, 2]) {
    await user.click(screen.getByRole('button', { name: 'Record Expense' }));
    const dialog = screen.getByRole('dialog', { name: 'Record Expenditure' });
    expect(within(dialog).getByLabelText('Expense Title *')).toHaveValue('');
    expect(within(dialog).getByLabelText('Category')).toHaveValue('Operations');
    expect(within(dialog).getByLabelText('Date')).toHaveValue(localDate());
    expect(within(dialog).getByLabelText('Store')).toHaveValue('');
    if (round === 1) {
      await user.type(within(dialog).getByLabelText('Expense Title *'), 'Typed then dropped');
      await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    }
  }
  const dialog = screen.getByRole('dialog');
  await user.type(within(dialog).getByLabelText('Expense Title *'), ' Rent ');
  await user.type(within(dialog).getByLabelText(/^Amount/), '2500.50');
  await waitFor(() => expect(within(dialog).getByLabelText('Store').options).toHaveLength(2));
  await user.selectOptions(within(dialog).getByLabelText('Store'), 'Metro');
  await user.click(within(dialog).getByRole('button', { name: 'Save Expense' }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(sentTo(cloud, 'POST', LIST)[0].body).toEqual({
    title: 'Rent',
    amount: 2500.5,
    category: 'Operations',
    note: '',
    date: localDate(),
    store_id: '3',
  });
});
