import { configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadOfflineApiRouter } from '../../core/offline/onDemand.js';
import * as deviceStore from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { goOffline, noAnswer, signedInOnline, useFakeCloud } from '../books/testing/fakeCloud.js';
import CustomerDuesPage from './CustomerDuesPage.jsx';

// Page loads run the real device store and local engine; a busy machine needs more than 1 s.
configure({ asyncUtilTimeout: 5000 });

const store = { id: 3, name: 'Corner Mart', currency: '₹', upi_id: 'corner@upi' };
vi.mock('../../core/session/AuthContext.jsx', () => ({ useAuth: () => ({ store }) }));

const ASHA = {
  id: 10,
  name: 'Asha Rao',
  phone: '9876500010',
  address: 'MG Road',
  total_due: '250.00',
  total_spent: 1200,
};
const VIKRAM = {
  id: 11,
  name: 'Vikram Shah',
  phone: '9876500011',
  total_due: 0,
  total_spent: 'abc',
};
const SUMMARY = {
  total_outstanding_due: 250,
  total_due: '250.00',
  customers_with_due: 1,
  total_customers: 2,
  active_customers: 2,
};

// A cloud with the customer list; `routes` answers other calls by "METHOD path".
function customerCloud(routes = {}) {
  return (request) => {
    const route = routes[`${request.method.toUpperCase()} ${request.path}`];
    if (route) return route(request);
    if (request.path === '/v1/vendor/customers' && request.method === 'get')
      return [200, { status: 'success', customers: [ASHA, VIKRAM], summary: SUMMARY }];
    return noAnswer();
  };
}

const table = () => screen.getByRole('table', { name: 'Customers' });
const rowOf = (name) => within(table()).getByText(name).closest('tr');
const card = (title) => screen.getByRole('region', { name: title });

async function renderPage() {
  const user = userEvent.setup();
  render(<CustomerDuesPage />);
  await within(await screen.findByRole('table', { name: 'Customers' })).findByText('Asha Rao');
  return user;
}

// The local engine loads on first use; loaded once here, its loading time stays out of the tests.
beforeAll(() => loadOfflineApiRouter());

beforeEach(() => {
  useFreshDatabase();
  signedInOnline(store);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('customer book', { timeout: 20000 }, () => {
  it('shows the summary cards and each row, and caches the customers received', async () => {
    await useFakeCloud(customerCloud());
    await renderPage();
    expect(card('Total Outstanding Due')).toHaveTextContent('₹ 250.00Across 1 accounts');
    expect(card('Customers with Dues')).toHaveTextContent('1Pending settlement');
    expect(card('Total Customers')).toHaveTextContent('2Registered in store');
    const asha = within(rowOf('Asha Rao'));
    expect(rowOf('Asha Rao')).toHaveTextContent('1Asha RaoMG Road9876500010₹ 1200.00₹ 250.00');
    expect(asha.getByRole('button', { name: 'Collect Due' })).toBeInTheDocument();
    expect(asha.getByRole('button', { name: 'Send WhatsApp Due Reminder' })).toBeInTheDocument();
    const vikram = within(rowOf('Vikram Shah'));
    expect(rowOf('Vikram Shah')).toHaveTextContent('₹ 0.00Clear (0.00)');
    expect(vikram.queryByRole('button', { name: 'Collect Due' })).toBeNull();
    expect(vikram.queryByRole('button', { name: 'Send WhatsApp Due Reminder' })).toBeNull();
    expect(vikram.getByRole('button', { name: 'View Khata Ledger' })).toBeInTheDocument();
    await waitFor(async () => expect(await deviceStore.getCachedCustomers()).toHaveLength(2));
  });

  it('sends the search and "Pending Dues Only" to the cloud and goes back to page 1', async () => {
    const many = Array.from({ length: 12 }, (_, i) => ({ ...VIKRAM, id: 100 + i, name: `C${i}` }));
    const requests = await useFakeCloud(
      customerCloud({
        'GET /v1/vendor/customers': ({ params }) => [
          200,
          { customers: params.has_due ? [ASHA] : [ASHA, ...many], summary: SUMMARY },
        ],
      }),
    );
    const user = await renderPage();
    await user.click(screen.getByRole('button', { name: 'Next Page' }));
    expect(screen.getByText('Page 2 of 2')).toBeInTheDocument();
    await user.type(screen.getByRole('searchbox'), 'as');
    await waitFor(() => expect(requests.at(-1).params).toEqual({ search: 'as' }));
    expect(requests.filter((r) => r.method === 'get').map((r) => r.params.search)).toEqual([
      undefined,
      'a',
      'as',
    ]);
    expect(screen.getByText('Page 1 of 2')).toBeInTheDocument();
    await user.click(screen.getByRole('checkbox', { name: 'Pending Dues Only' }));
    await waitFor(() => expect(requests.at(-1).params).toEqual({ search: 'as', has_due: 1 }));
    await waitFor(() => expect(within(table()).getAllByRole('row')).toHaveLength(2));
  });

  it('shows the cached customers at once and keeps them when the cloud cannot be reached', async () => {
    await deviceStore.cacheCustomers([ASHA]);
    await useFakeCloud(() => [500, { message: 'database is locked' }]);
    await renderPage();
    expect(within(table()).getAllByRole('row')).toHaveLength(2);
  });

  it('shows the first rows of a large cached book, counted whole, while the cloud is slow', async () => {
    const cached = Array.from({ length: 130 }, (_, i) => ({
      ...VIKRAM,
      id: 1000 + i,
      name: `C${i}`,
    }));
    await deviceStore.cacheCustomers(cached);
    await useFakeCloud(() => new Promise(() => {}));
    render(<CustomerDuesPage />);
    await within(await screen.findByRole('table', { name: 'Customers' })).findByText('C0');
    expect(within(table()).getAllByRole('row')).toHaveLength(11);
    expect(screen.getByText('Showing 1 to 10 of 130 records')).toBeInTheDocument();
  });

  it('records a payment in the cloud: message, list reloaded, the cloud link opened', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const requests = await useFakeCloud(
      customerCloud({
        'POST /v1/vendor/customers/10/collect-due': () => [
          200,
          { status: 'success', whatsapp_url: 'https://wa.me/919876500010?text=Thanks' },
        ],
      }),
    );
    const user = await renderPage();
    await user.click(within(rowOf('Asha Rao')).getByRole('button', { name: 'Collect Due' }));
    const dialog = screen.getByRole('dialog', { name: 'Record Due Payment' });
    expect(dialog).toHaveTextContent('Customer: Asha Rao | Total Due: ₹ 250.00');
    expect(within(dialog).getByLabelText('Amount to Collect (₹) *')).toHaveValue(250);
    expect(within(dialog).getByLabelText('Amount to Collect (₹) *')).toHaveFocus();
    expect(within(dialog).getByLabelText('Payment Method')).toHaveValue('Cash');
    expect(within(dialog).getByLabelText('Notes / Remarks')).toHaveValue('Due clearance payment');
    await user.clear(within(dialog).getByLabelText('Amount to Collect (₹) *'));
    await user.type(within(dialog).getByLabelText('Amount to Collect (₹) *'), '100');
    await user.selectOptions(within(dialog).getByLabelText('Payment Method'), '📱 UPI Payment');
    await user.click(within(dialog).getByRole('button', { name: 'Confirm Payment' }));

    expect(await screen.findByRole('status')).toHaveTextContent(
      'Payment of ₹ 100 recorded successfully.',
    );
    expect(screen.queryByRole('dialog')).toBeNull();
    const post = requests.find((r) => r.method === 'post');
    expect(post.body).toMatchObject({
      amount: 100,
      payment_method: 'UPI',
      note: 'Due clearance payment',
    });
    expect(open).toHaveBeenCalledWith(
      'https://wa.me/919876500010?text=Thanks',
      '_blank',
      'noopener,noreferrer',
    );
    await waitFor(() => expect(requests.filter((r) => r.method === 'get')).toHaveLength(2));
  });

  it.each([['0'], ['-50']])(
    'refuses an amount of %s in the field and sends nothing',
    async (typed) => {
      const requests = await useFakeCloud(customerCloud());
      const user = await renderPage();
      await user.click(within(rowOf('Asha Rao')).getByRole('button', { name: 'Collect Due' }));
      const amount = screen.getByLabelText('Amount to Collect (₹) *');
      await user.clear(amount);
      await user.type(amount, typed);
      await user.click(screen.getByRole('button', { name: 'Confirm Payment' }));
      expect(screen.getByRole('alert')).toHaveTextContent('The amount must be a number above 0.');
      expect(requests.filter((r) => r.method === 'post')).toEqual([]);
      expect(screen.getByRole('dialog', { name: 'Record Due Payment' })).toBeInTheDocument();
    },
  );

  it('collects 300 from a due of 250 without a network: 0.00 on this device and 300 queued', async () => {
    await useFakeCloud(customerCloud());
    const user = await renderPage();
    await waitFor(async () => expect(await deviceStore.getCachedCustomers()).toHaveLength(2));
    goOffline();
    await user.click(within(rowOf('Asha Rao')).getByRole('button', { name: 'Collect Due' }));
    const amount = screen.getByLabelText('Amount to Collect (₹) *');
    await user.clear(amount);
    await user.type(amount, '300');
    await user.click(screen.getByRole('button', { name: 'Confirm Payment' }));
    expect(await screen.findByRole('status')).toHaveTextContent(
      'Offline due payment of ₹ 300 saved to sync queue.',
    );
    await waitFor(() =>
      expect(rowOf('Asha Rao')).toHaveTextContent(
        'Clear (0.00)₹ 300.00 collected here, waiting to sync',
      ),
    );
    expect(await deviceStore.getPendingOfflineDuePayments()).toEqual([
      expect.objectContaining({ customer_id: '10', amount: 300, payment_method: 'Cash' }),
    ]);
  });

  it('shows the ledger with invoices and payments, and an empty ledger when it cannot load', async () => {
    const alert = vi.spyOn(window, 'alert').mockReturnValue(undefined);
    let fails = false;
    await useFakeCloud(
      customerCloud({
        'GET /v1/vendor/customers/10/ledger': () =>
          fails
            ? [404, { status: 'error', message: 'Customer not found.' }]
            : [
                200,
                {
                  orders: [
                    {
                      id: 1,
                      date: '2026-03-01',
                      inv_id: 'INV-1',
                      amount: '300.00',
                      paid: '50.00',
                      due: '250.00',
                    },
                  ],
                  payments: [
                    {
                      id: 4,
                      date: '2026-03-05',
                      payment_method: 'UPI',
                      note: '',
                      amount: '100.00',
                    },
                  ],
                },
              ],
      }),
    );
    const user = await renderPage();
    await user.click(within(rowOf('Asha Rao')).getByRole('button', { name: 'View Khata Ledger' }));
    const dialog = screen.getByRole('dialog', { name: 'Customer Khata Ledger' });
    expect(dialog).toHaveTextContent('Asha Rao (9876500010) | Current Due: ₹ 250.00');
    const invoices = await within(dialog).findByRole('table', { name: 'Invoices & Credit Sales' });
    expect(within(invoices).getAllByRole('row')[1]).toHaveTextContent(
      '2026-03-01#INV-1₹ 300.00₹ 50.00₹ 250.00',
    );
    const payments = within(dialog).getByRole('table', { name: 'Due Settlement Payments' });
    expect(within(payments).getAllByRole('row')[1]).toHaveTextContent('2026-03-05UPI-₹ 100.00');
    await user.click(within(dialog).getByRole('button', { name: 'Close', exact: true }));

    fails = true;
    await user.click(within(rowOf('Asha Rao')).getByRole('button', { name: 'View Khata Ledger' }));
    await waitFor(() => expect(alert).toHaveBeenCalledWith('Failed to load ledger'));
    expect(screen.getByRole('dialog')).toHaveTextContent('No credit invoices found.');
    expect(screen.getByRole('dialog')).toHaveTextContent('No payment receipts yet.');
  });

  it.each([
    [
      'the cloud link',
      () => [200, { whatsapp_url: 'https://wa.me/919876500010?text=Due' }],
      'https://wa.me/919876500010?text=Due',
    ],
    [
      'the message made here when the cloud cannot be asked',
      () => noAnswer(),
      'https://wa.me/9876500010?text=' +
        encodeURIComponent(
          'Dear Asha Rao, pending balance of ₹ 250.00 at Corner Mart. Please clear via UPI: corner@upi. Thank you!',
        ),
    ],
    [
      'nothing for an unsafe link from the cloud',
      () => [200, { whatsapp_url: 'javascript:alert(1)' }],
      null,
    ],
    [
      "nothing when the store's gateway sends it",
      () => [200, { queued: true, whatsapp_url: '' }],
      null,
    ],
  ])('a reminder opens %s', async (_name, answer, link) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await useFakeCloud(customerCloud({ 'POST /v1/vendor/customers/10/whatsapp-reminder': answer }));
    const user = await renderPage();
    await user.click(
      within(rowOf('Asha Rao')).getByRole('button', { name: 'Send WhatsApp Due Reminder' }),
    );
    if (link)
      await waitFor(() => expect(open).toHaveBeenCalledWith(link, '_blank', 'noopener,noreferrer'));
    else {
      await new Promise((resolve) => setTimeout(resolve, 50));
      expect(open).not.toHaveBeenCalled();
    }
  });

  it('says a reminder is queued when the gateway sends it, and why when the cloud refuses it', async () => {
    const alert = vi.spyOn(window, 'alert').mockReturnValue(undefined);
    let answer = [200, { queued: true, whatsapp_url: '' }];
    await useFakeCloud(
      customerCloud({ 'POST /v1/vendor/customers/10/whatsapp-reminder': () => answer }),
    );
    const user = await renderPage();
    const remind = () =>
      user.click(
        within(rowOf('Asha Rao')).getByRole('button', { name: 'Send WhatsApp Due Reminder' }),
      );
    await remind();
    expect(
      await screen.findByText('WhatsApp reminder to Asha Rao queued for sending.'),
    ).toBeTruthy();
    answer = [
      422,
      {
        status: 'error',
        message: 'The given data was invalid.',
        errors: { phone: ['The customer has no phone number to send the reminder to.'] },
      },
    ];
    await remind();
    await waitFor(() =>
      expect(alert).toHaveBeenCalledWith(
        'The customer has no phone number to send the reminder to.',
      ),
    );
  });

  it('keeps the new-customer dialog with the cloud refusal and stores nothing', async () => {
    const alert = vi.spyOn(window, 'alert').mockReturnValue(undefined);
    await useFakeCloud(
      customerCloud({
        'POST /v1/vendor/customers': () => [
          422,
          {
            status: 'error',
            message: 'The given data was invalid.',
            errors: { phone: ['The phone has already been taken.'] },
          },
        ],
      }),
    );
    const user = await renderPage();
    await user.click(screen.getByRole('button', { name: 'New Customer' }));
    await user.type(screen.getByLabelText('Customer Name *'), 'Ravi');
    await user.type(screen.getByLabelText('Phone Number (Required) *'), '9876500010');
    await user.click(screen.getByRole('button', { name: 'Register Customer' }));
    await waitFor(() => expect(alert).toHaveBeenCalledWith('The phone has already been taken.'));
    expect(screen.getByLabelText('Customer Name *')).toHaveValue('Ravi');
    expect(screen.queryByText('Customer created locally in offline mode.')).toBeNull();
    expect(await deviceStore.getPendingOfflineMutations()).toEqual([]);
  });

  it('registers a customer locally and queues it when the cloud gives no answer', async () => {
    const requests = await useFakeCloud(customerCloud());
    const user = await renderPage();
    await user.click(screen.getByRole('button', { name: 'New Customer' }));
    await user.type(screen.getByLabelText('Customer Name *'), 'Ravi Kumar');
    await user.type(screen.getByLabelText('Phone Number (Required) *'), '9000000099');
    await user.type(screen.getByLabelText('Address / Landmark'), 'Station Road');
    await user.click(screen.getByRole('button', { name: 'Register Customer' }));
    expect(await screen.findByRole('status')).toHaveTextContent(
      'Customer created locally in offline mode.',
    );
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(within(table()).getAllByRole('row')[1]).toHaveTextContent(
      'Ravi KumarStation Road9000000099',
    );
    const [queued] = await deviceStore.getPendingOfflineMutations();
    expect(queued).toMatchObject({
      id: requests.find((r) => r.method === 'post').body.client_ref,
      url: '/v1/vendor/customers',
      data: { name: 'Ravi Kumar', phone: '9000000099', email: '', address: 'Station Road' },
    });
  });
});
