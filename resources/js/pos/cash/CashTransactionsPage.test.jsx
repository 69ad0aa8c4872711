import { configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadOfflineApiRouter } from '../../core/offline/onDemand.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { goOffline, noAnswer, signedInOnline, useFakeCloud } from '../books/testing/fakeCloud.js';
import CashTransactionsPage from './CashTransactionsPage.jsx';

const store = { id: 3, name: 'Corner Mart', currency: '₹', balance: 200 };
const updateStoreState = vi.fn();
let pendingOrdersCount = 0;
vi.mock('../../core/session/AuthContext.jsx', () => ({
  useAuth: () => ({ store, updateStoreState }),
}));
vi.mock('../../core/sync/SyncContext.jsx', () => ({
  useSync: () => ({ pendingOrdersCount }),
  useSyncRuns: () => 0,
}));

// Page loads run the real device store and local engine; a busy machine needs more than 1 s.
configure({ asyncUtilTimeout: 5000 });

const ENTRIES = [
  {
    id: 3,
    date: '2026-03-03',
    type: 'out',
    reason: 'Tea and snacks',
    amount: '120.50',
    balance: 379.5,
    user: { name: 'Asha' },
  },
  { id: 2, date: '2026-03-02', type: 'transfer', reason: 'Odd type', amount: 20 },
  {
    id: 1,
    date: '2026-03-01',
    type: 'in',
    reason: 'POS Sale INV-1',
    amount: 500,
    balance: 500,
    user: { name: 'Asha' },
  },
];
const SUMMARY = { current_balance: 379.5, total_cash_in: 500, total_cash_out: '140.50' };

function cashCloud(routes = {}) {
  return (request) => {
    const route = routes[`${request.method.toUpperCase()} ${request.path}`];
    if (route) return route(request);
    if (request.method === 'get')
      return [
        200,
        { status: 'success', transactions: { data: ENTRIES, total: 3 }, summary: SUMMARY },
      ];
    return noAnswer();
  };
}

const table = () => screen.getByRole('table', { name: 'Cash transactions' });
const dataRows = () => within(table()).getAllByRole('row').slice(1);
const card = (title) => screen.getByRole('region', { name: title });

async function renderPage() {
  const user = userEvent.setup();
  render(<CashTransactionsPage />);
  await within(await screen.findByRole('table', { name: 'Cash transactions' })).findByText(
    'Odd type',
  );
  return user;
}

async function recordEntry(user, { type, amount, reason }) {
  await user.click(screen.getByRole('button', { name: 'Cash In / Cash Out' }));
  const dialog = screen.getByRole('dialog', { name: 'Record Cash Transaction' });
  if (type) await user.click(within(dialog).getByRole('button', { name: type }));
  await user.type(within(dialog).getByLabelText('Amount (₹) *'), amount);
  await user.type(within(dialog).getByLabelText('Reason / Description *'), reason);
  await user.click(within(dialog).getByRole('button', { name: 'Record Entry' }));
  return dialog;
}

beforeAll(() => loadOfflineApiRouter());

beforeEach(() => {
  useFreshDatabase();
  signedInOnline(store);
  updateStoreState.mockClear();
  pendingOrdersCount = 0;
});

describe('cash drawer', { timeout: 20000 }, () => {
  it('shows the cards and the entries; an unknown type is money out; no balance is 0.00', async () => {
    await useFakeCloud(cashCloud());
    await renderPage();
    expect(card('Cash Drawer Balance')).toHaveTextContent('₹ 379.50Live store register cash');
    expect(card('Total Inflow (Cash In)')).toHaveTextContent(
      '₹ 500.00Sales + manual cash deposits',
    );
    expect(card('Total Outflow (Cash Out)')).toHaveTextContent(
      '₹ 140.50Store expenses & cash withdrawals',
    );
    expect(dataRows().map((row) => row.textContent)).toEqual([
      '12026-03-03Cash OutTea and snacksAsha- ₹ 120.50₹ 379.50',
      '22026-03-02Cash OutOdd typeStaff- ₹ 20.00₹ 0.00',
      '32026-03-01Cash InPOS Sale INV-1Asha+ ₹ 500.00₹ 500.00',
    ]);
    expect(within(dataRows()[1]).getByText('- ₹ 20.00')).toHaveClass('text-rose-600');
  });

  it('sends the type filter and the search to the cloud', async () => {
    const requests = await useFakeCloud(cashCloud());
    const user = await renderPage();
    await user.selectOptions(
      screen.getByRole('combobox', { name: 'Transaction type' }),
      'Cash Out Only',
    );
    await user.type(screen.getByRole('searchbox'), 'tea');
    await waitFor(() => expect(requests.at(-1).params).toEqual({ type: 'out', search: 'tea' }));
  });

  it("follows the cloud's drawer in the terminal's own figure only when nothing waits to be sent", async () => {
    await useFakeCloud(cashCloud());
    await renderPage();
    await waitFor(() => expect(updateStoreState).toHaveBeenCalledWith({ balance: 379.5 }));
  });

  it('records a deposit: message, the store balance from the answer, the list reloaded', async () => {
    const requests = await useFakeCloud(
      cashCloud({
        'POST /v1/vendor/transactions': () => [
          201,
          { status: 'success', current_balance: '529.50' },
        ],
      }),
    );
    const user = await renderPage();
    await recordEntry(user, { amount: '150', reason: 'Opening float' });
    expect(await screen.findByRole('status')).toHaveTextContent('Cash Deposit of ₹ 150 recorded.');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(updateStoreState).toHaveBeenCalledWith({ balance: 529.5 });
    const post = requests.find((r) => r.method === 'post');
    expect(post.body).toMatchObject({ type: 'in', amount: 150, reason: 'Opening float' });
    expect(post.body.client_ref).toMatch(/^TX-/);
    await waitFor(() => expect(requests.filter((r) => r.method === 'get')).toHaveLength(2));
  });

  it('keeps the dialog and its input with the cloud refusal', async () => {
    const alert = vi.spyOn(window, 'alert').mockReturnValue(undefined);
    await useFakeCloud(
      cashCloud({
        'POST /v1/vendor/transactions': () => [
          422,
          { status: 'error', errors: { reason: ['The reason is too long.'] } },
        ],
      }),
    );
    const user = await renderPage();
    const dialog = await recordEntry(user, { amount: '10', reason: 'Long' });
    await waitFor(() => expect(alert).toHaveBeenCalledWith('The reason is too long.'));
    expect(within(dialog).getByLabelText('Reason / Description *')).toHaveValue('Long');
  });

  it.each([
    ['declined: nothing is sent', false, 0],
    ['confirmed: the entry is sent', true, 1],
  ])('asks before a cash out larger than the drawer, online; %s', async (_name, yes, posts) => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(yes);
    const requests = await useFakeCloud(
      cashCloud({
        'POST /v1/vendor/transactions': () => [201, { status: 'success', current_balance: 0 }],
      }),
    );
    const user = await renderPage();
    await recordEntry(user, { type: '- Cash Out (Expense)', amount: '500', reason: 'Supplier' });
    expect(confirm).toHaveBeenCalledWith(
      'The drawer holds ₹ 379.50. A cash out of ₹ 500.00 leaves it at ₹ 0.00. Record it anyway?',
    );
    await waitFor(() => expect(requests.filter((r) => r.method === 'post')).toHaveLength(posts));
  });

  it('records a cash out of 500 from 200 offline: 0.00, the full amount listed, no balance after', async () => {
    localStorage.setItem('auth_store', JSON.stringify(store));
    const confirm = vi.spyOn(window, 'confirm');
    goOffline();
    await useFakeCloud(cashCloud());
    const user = userEvent.setup();
    render(<CashTransactionsPage />);
    await screen.findByText('No transactions recorded.');
    await recordEntry(user, { type: '- Cash Out (Expense)', amount: '500', reason: 'Supplier' });
    expect(await screen.findByRole('status')).toHaveTextContent(
      'Cash Withdrawal of ₹ 500 recorded. Saved on this terminal; it is sent to the cloud when the connection is back.',
    );
    expect(confirm).not.toHaveBeenCalled();
    expect(updateStoreState).toHaveBeenLastCalledWith({ balance: 0 });
    await waitFor(() =>
      expect(dataRows().map((row) => row.textContent)).toEqual([
        expect.stringMatching(/^1\d{4}-\d{2}-\d{2}Cash OutSupplierStaff- ₹ 500\.00₹ 0\.00$/),
      ]),
    );
    expect(card('Cash Drawer Balance')).toHaveTextContent('₹ 0.00');
  });

  it('keeps the last entry type for the next entry', async () => {
    await useFakeCloud(
      cashCloud({
        'POST /v1/vendor/transactions': () => [201, { status: 'success', current_balance: 300 }],
      }),
    );
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    const user = await renderPage();
    await recordEntry(user, { type: '- Cash Out (Expense)', amount: '5', reason: 'Tips' });
    await screen.findByRole('status');
    await user.click(screen.getByRole('button', { name: 'Cash In / Cash Out' }));
    expect(screen.getByRole('button', { name: '- Cash Out (Expense)' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(screen.getByLabelText('Amount (₹) *')).toHaveValue(null);
  });
});
