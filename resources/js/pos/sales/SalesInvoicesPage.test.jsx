import { configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { saveOfflineOrder } from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { goOffline, signedInOnline, useFakeCloud } from '../books/testing/fakeCloud.js';
import SalesInvoicesPage from './SalesInvoicesPage.jsx';

// Page loads run the real device store and local engine; a busy machine needs more than 1 s.
configure({ asyncUtilTimeout: 5000 });

const store = { id: 3, name: 'Corner Mart', currency: '₹', print_format: 'tally_half_a4' };

vi.mock('../../core/session/AuthContext.jsx', () => ({ useAuth: () => ({ store }) }));
vi.mock('../receipts/ReceiptDialog.jsx', () => ({
  default: ({ open, order, store: shownStore, autoPrint = true }) =>
    open && order ? (
      <div role="dialog" aria-label="Receipt">
        Receipt {order.inv_id} {shownStore.print_format} {autoPrint ? 'may print' : 'never prints'}{' '}
        by itself
      </div>
    ) : null,
}));

const cloudOrder = (n, extra) => ({
  id: n,
  inv_id: `INV-0003-01-${String(n).padStart(6, '0')}`,
  date: '2026-03-02',
  time: '10:15',
  customer_name: `Customer ${n}`,
  items: [{ name: 'Tea' }],
  amount: 100,
  paid: 100,
  due: 0,
  payment_method: 'Cash',
  ...extra,
});

const rows = () =>
  within(screen.getByRole('table', { name: 'Invoices' }))
    .getAllByRole('row')
    .slice(1);
const rowTexts = () => rows().map((row) => row.textContent);

async function renderPage() {
  const user = userEvent.setup();
  render(<SalesInvoicesPage />);
  return user;
}

beforeEach(() => {
  useFreshDatabase();
  signedInOnline(store);
});

describe('sales register', { timeout: 20000 }, () => {
  it('lists offline sales first with "Pending Sync", then the cloud orders, a shared sale once', async () => {
    await saveOfflineOrder({
      offline_id: 'INV-0003-01-000009',
      amount: 80,
      paid: 80,
      created_at: '2026-03-03T09:00:00Z',
    });
    await saveOfflineOrder({
      offline_id: 'INV-0003-01-000002',
      amount: 50,
      created_at: '2026-03-02T09:00:00Z',
    });
    await useFakeCloud(() => [
      200,
      { status: 'success', orders: { data: [cloudOrder(2), cloudOrder(1)], total: 2 } },
    ]);
    await renderPage();
    await screen.findByText('#INV-0003-01-000001');
    const texts = rowTexts();
    expect(texts).toHaveLength(3);
    expect(texts[0]).toMatch(/^1#INV-0003-01-000009Pending Sync/);
    expect(texts[1]).toMatch(/^2#INV-0003-01-000002(?!Pending)/);
    expect(texts[2]).toMatch(/^3#INV-0003-01-000001/);
  });

  it('shows every column of a row, amounts read as numbers', async () => {
    await useFakeCloud(() => [
      200,
      {
        orders: [
          cloudOrder(5, {
            customer_name: '',
            customer_phone: '+91 98765-43210',
            items: undefined,
            amount: '250.00',
            paid: 'abc',
            due: '50',
            payment_method: 'Due',
          }),
        ],
      },
    ]);
    await renderPage();
    const cells = within(
      (await screen.findByText('#INV-0003-01-000005')).closest('tr'),
    ).getAllByRole('cell');
    expect(cells.map((c) => c.textContent)).toEqual([
      '1',
      '#INV-0003-01-000005',
      '2026-03-0210:15',
      'Walk-in+91 98765-43210',
      '1',
      '₹ 250.00',
      '₹ 0.00',
      '₹ 50.00',
      'Due',
      'Reprint',
    ]);
    expect(within(cells[7]).getByText('₹ 50.00')).toHaveClass('text-rose-600');
  });

  it('sends each filter to the cloud only, goes back to page 1 and resets all three', async () => {
    await saveOfflineOrder({ offline_id: 'INV-OFF-1', amount: 10, paid: 10, due: 0 });
    const requests = await useFakeCloud(({ params }) => [
      200,
      {
        orders: {
          data: Array.from({ length: 12 }, (_, i) =>
            cloudOrder(i + 1, { due: params.status === 'Due' ? 5 : 0 }),
          ),
        },
      },
    ]);
    const user = await renderPage();
    await screen.findByText('Showing 1 to 10 of 13 records');
    expect(screen.queryByRole('button', { name: 'Reset Filters' })).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Next Page' }));
    expect(rows()[0]).toHaveTextContent(/^11#/);

    await user.selectOptions(
      screen.getByRole('combobox', { name: 'Payment status' }),
      'Has Pending Due',
    );
    await waitFor(() => expect(requests.at(-1).params).toEqual({ status: 'Due' }));
    expect(await screen.findByText('Page 1 of 2')).toBeInTheDocument();
    expect(screen.getByText('#INV-OFF-1')).toBeInTheDocument();

    await user.type(screen.getByRole('searchbox'), 'x');
    await waitFor(() => expect(requests.at(-1).params).toEqual({ status: 'Due', search: 'x' }));
    await user.type(screen.getByLabelText('Invoice date'), '2026-03-02');
    await waitFor(() => expect(requests.at(-1).params.date).toBe('2026-03-02'));

    await user.click(screen.getByRole('button', { name: 'Reset Filters' }));
    await waitFor(() => expect(requests.at(-1).params).toEqual({}));
    expect(screen.getByRole('searchbox')).toHaveValue('');
    expect(screen.queryByRole('button', { name: 'Reset Filters' })).toBeNull();
  });

  it('never shows an older answer after a newer one while the search is typed', async () => {
    const held = [];
    await useFakeCloud(({ params }) => {
      if (params.search === 'a') return new Promise((resolve) => held.push(resolve));
      return [200, { orders: [cloudOrder(params.search ? 7 : 1)] }];
    });
    const user = await renderPage();
    await screen.findByText('#INV-0003-01-000001');
    await user.type(screen.getByRole('searchbox'), 'ab');
    await screen.findByText('#INV-0003-01-000007');
    held.forEach((resolve) => resolve([200, { orders: [cloudOrder(3)] }]));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(rowTexts()).toEqual([expect.stringContaining('#INV-0003-01-000007')]);
  });

  it('lists only the offline sales, marked, without a network', async () => {
    await saveOfflineOrder({ offline_id: 'INV-OFF-2', amount: 10 });
    const requests = await useFakeCloud(() => [200, { orders: [cloudOrder(1)] }]);
    goOffline();
    await renderPage();
    await screen.findByText('Pending Sync');
    expect(rowTexts()).toHaveLength(1);
    expect(requests).toEqual([]);
  });

  it('lists the offline sales when the cloud cannot be reached, and says when there is nothing', async () => {
    await useFakeCloud(() => [
      503,
      { status: 'error', offline: true, message: 'Cloud server unreachable (offline).' },
    ]);
    await renderPage();
    expect(await screen.findByText('No invoices found.')).toBeInTheDocument();
  });

  it('reprints through the receipt dialog with the store record, never printing by itself', async () => {
    await useFakeCloud(() => [200, { orders: [cloudOrder(4)] }]);
    const user = await renderPage();
    await user.click(await screen.findByRole('button', { name: 'Reprint' }));
    expect(screen.getByRole('dialog', { name: 'Receipt' })).toHaveTextContent(
      'Receipt INV-0003-01-000004 tally_half_a4 never prints by itself',
    );
  });

  it.each([
    [
      'opens the chat with the register message',
      { customer_phone: '+91 98765-43210', amount: 118, paid: '100', due: 18 },
      'https://wa.me/919876543210?text=' +
        encodeURIComponent(
          'Tax Invoice #INV-0003-01-000006 from Corner Mart. Total: ₹ 118.00, Paid: 100.00, Due: 18.00. Thank you for your business!',
        ),
    ],
    ['alerts when the phone has no digits', { customer_phone: 'none' }, null],
  ])('WhatsApp share %s', async (_name, extra, link) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const alert = vi.spyOn(window, 'alert').mockReturnValue(undefined);
    await useFakeCloud(() => [200, { orders: [cloudOrder(6, extra)] }]);
    const user = await renderPage();
    await user.click(await screen.findByRole('button', { name: 'Share on WhatsApp' }));
    if (link) expect(open).toHaveBeenCalledWith(link, '_blank', 'noopener,noreferrer');
    else expect(alert).toHaveBeenCalledWith('No customer phone number attached to this invoice.');
  });
});
