import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient, { currentBaseUrl } from '../../core/api/apiClient.js';
import {
  cacheProducts,
  getAllOfflineOrders,
  getCachedProducts,
  getCatalogueRevision,
  removeAuthStore,
  setAuthStore,
} from '../../core/offline/offlineStore.js';
import { removeIndexedDb, useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import PosCounterPage from './PosCounterPage.jsx';
import { startCatalogueLoad } from './catalogueLoad.js';
import { CASH_FOCUS_DELAY_MS, SALE_NOT_STORED } from '../checkout/useCheckout.js';

const store = { id: 7, name: 'Corner Shop', currency: 'Rs.', upi_id: 'corner@upi' };

vi.mock('../../core/session/AuthContext.jsx', () => ({
  useAuth: () => ({ store, updateStoreState: () => {} }),
}));
vi.mock('../../core/sync/SyncContext.jsx', () => ({ useSync: () => ({}) }));
vi.mock('../receipts/ReceiptDialog.jsx', () => ({
  default: ({ open, order }) =>
    open && order ? <div role="dialog">Receipt {order.inv_id}</div> : null,
}));

const products = [
  {
    id: 1,
    name: 'Basmati Rice',
    price: 100,
    tax_percent: 18,
    stock: 10,
    barcode: '8901',
    sku: 'RICE',
  },
  { id: 2, name: 'Lux Soap', price: 25, tax_percent: 0, stock: 3, barcode: '8902', sku: 'SOAP' },
];
const customers = [{ id: 4, name: 'Asha Verma', phone: '9876500001', total_due: 0 }];

async function catalogueAnswer(path) {
  if (path === '/v1/vendor/products') return { data: { products } };
  if (path === '/v1/vendor/categories') return { data: { categories: [] } };
  if (path === '/v1/vendor/customers') return { data: { customers } };
  if (path === '/v1/vendor/settings') return { data: { store } };
  return { data: { status: 'success', upi_uri: 'upi://pay?pa=corner@upi&am=1' } };
}

function answerCatalogue() {
  return vi.spyOn(apiClient, 'get').mockImplementation(catalogueAnswer);
}

async function renderCounter() {
  const user = userEvent.setup();
  render(<PosCounterPage />);
  await screen.findByText('All Items (2)');
  return user;
}

// The payment dialog focuses and selects the cash field a moment after it opens (on top of the
// field's own autofocus); a test types or clicks elsewhere only after that. Timers fire in
// deadline order, so this one runs after the dialog's.
const afterCashFieldFocus = () =>
  new Promise((resolve) => setTimeout(resolve, CASH_FOCUS_DELAY_MS + 1));

const search = () => screen.getByRole('textbox', { name: 'Search products' });
const bill = () => screen.getByRole('complementary', { name: 'Bill' });

beforeEach(() => {
  useFreshDatabase();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

// Keyboard flows over the whole page take a few seconds in jsdom on a busy machine.
describe('counter', { timeout: 30000 }, () => {
  it('loads the catalogue from the cloud and replaces the product cache', async () => {
    answerCatalogue();
    await renderCounter();
    expect(screen.getAllByTestId('product-tile')).toHaveLength(2);
    await waitFor(async () => expect(await getCachedProducts()).toHaveLength(2));
  });

  it('shows lists loaded ahead of the page in its first render and still refreshes the caches', async () => {
    const get = answerCatalogue();
    startCatalogueLoad();
    await waitFor(() => expect(get).toHaveBeenCalledTimes(5));
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    render(<PosCounterPage />);
    expect(screen.getAllByTestId('product-tile')).toHaveLength(2);
    await waitFor(async () => expect(await getCachedProducts()).toHaveLength(2));
    expect(get).toHaveBeenCalledTimes(5);
  });

  it('stores the revision of the full lists, and the next opening asks only for what changed', async () => {
    setAuthStore(store);
    const renamed = { ...products[1], name: 'Lux Soap 100 g' };
    const get = vi.spyOn(apiClient, 'get').mockImplementation(async (path) => {
      if (path === '/v1/vendor/catalogue/changes?since=8')
        return { data: { status: 'success', revision: 9, products: [renamed], deleted: {} } };
      if (path === '/v1/vendor/brands') return { data: { brands: [], revision: 8 } };
      const { data } = await catalogueAnswer(path);
      return { data: { ...data, revision: 8 } };
    });
    try {
      const first = render(<PosCounterPage />);
      await screen.findByText('All Items (2)');
      const scope = `7@${currentBaseUrl()}`;
      await waitFor(async () => expect(await getCatalogueRevision(scope)).toBe(8));
      first.unmount();

      get.mockClear();
      render(<PosCounterPage />);
      expect(await screen.findByText('Lux Soap 100 g')).toBeInTheDocument();
      expect(get.mock.calls.map(([path]) => path)).not.toContain('/v1/vendor/products');
      expect(await getCatalogueRevision(scope)).toBe(9);
    } finally {
      removeAuthStore();
    }
  });

  it('falls back to the caches when a list call fails', async () => {
    await cacheProducts([products[1]], true);
    vi.spyOn(apiClient, 'get').mockRejectedValue(new Error('down'));
    render(<PosCounterPage />);
    expect(await screen.findByText('All Items (1)')).toBeInTheDocument();
    expect(console.warn).toHaveBeenCalledWith(
      'API fetch failed, falling back to IndexedDB:',
      expect.any(Error),
    );
  });

  it('adds by code from the search bar and keeps text that matches nothing', async () => {
    answerCatalogue();
    const user = await renderCounter();
    await user.type(search(), 'soap{Enter}');
    await user.type(search(), '8902{Enter}');
    expect(within(bill()).getByTestId('cart-line-quantity')).toHaveTextContent('2');
    await user.type(search(), 'nothing{Enter}');
    expect(search()).toHaveValue('nothing');
  });

  it('a keyboard-only cash sale: F9 opens with the exact amount, F9 again completes once', async () => {
    answerCatalogue();
    const post = vi.spyOn(apiClient, 'post').mockResolvedValue({ data: { status: 'success' } });
    const user = await renderCounter();
    await user.type(search(), 'RICE{Enter}');
    expect(screen.getByTestId('bill-net-payable')).toHaveTextContent('Rs. 118.00');

    await user.keyboard('{F9}');
    const cash = await screen.findByLabelText(/Cash Received from Customer/);
    expect(cash).toHaveValue(118);
    await afterCashFieldFocus();
    await user.clear(cash);
    await user.type(cash, '200');
    expect(screen.getByTestId('change-amount')).toHaveTextContent('Rs. 82.00');

    await act(async () => {
      fireEvent.keyDown(window, { key: 'F9' });
      fireEvent.keyDown(window, { key: 'F9' });
      fireEvent.keyDown(window, { key: 'Enter' });
    });
    expect(await screen.findByText(/Receipt INV-0007-/, {}, { timeout: 5000 })).toBeInTheDocument();
    expect(post).toHaveBeenCalledTimes(1);
    expect(post.mock.calls[0][1]).toMatchObject({
      amount: 118,
      paid: 118,
      due: 0,
      payment_method: 'Cash',
    });
    expect(screen.getByText('Cart is Empty')).toBeInTheDocument();
    expect(screen.getByText('9 Pcs')).toBeInTheDocument();
  });

  it.each([
    [
      'the cloud refuses it: its first error shows on the payment dialog',
      () =>
        Promise.reject(
          Object.assign(new Error('422'), {
            response: {
              status: 422,
              data: { message: 'Invalid.', errors: { customer_phone: ['The phone is too long.'] } },
            },
          }),
        ),
      async () => {
        expect(await screen.findByRole('alert')).toHaveTextContent(
          'The cloud refused this sale: The phone is too long.',
        );
        expect(window.alert).not.toHaveBeenCalled();
      },
    ],
    [
      'it is saved nowhere: an alert says so',
      () => Promise.reject(new Error('Network Error')),
      async () => {
        await waitFor(() => expect(window.alert).toHaveBeenCalledWith(SALE_NOT_STORED));
      },
      () => {
        removeIndexedDb();
        vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
          throw new DOMException('full', 'QuotaExceededError');
        });
      },
    ],
  ])(
    'a sale that is not kept shows no receipt and keeps the bill when %s',
    async (_n, answer, check, arrange) => {
      answerCatalogue();
      vi.spyOn(apiClient, 'post').mockImplementation(answer);
      vi.spyOn(window, 'alert').mockImplementation(() => {});
      vi.spyOn(console, 'error').mockImplementation(() => {});
      const user = await renderCounter();
      await user.type(search(), 'RICE{Enter}');
      arrange?.();
      await user.keyboard('{F9}');
      await afterCashFieldFocus();
      await user.keyboard('{Enter}');
      await check();
      expect(screen.queryByText(/Receipt/)).toBeNull();
      expect(within(bill()).getByText('Basmati Rice')).toBeInTheDocument();
      expect(await getAllOfflineOrders()).toEqual([]);
    },
  );

  it("never shows an earlier bill's UPI QR, neither on reopening nor from a late answer", async () => {
    const asked = [];
    vi.spyOn(apiClient, 'get').mockImplementation((path, config) => {
      if (!path.includes('upi-payload')) return catalogueAnswer(path);
      return new Promise((resolve) => asked.push({ amount: config.params.amount, resolve }));
    });
    const answerUpi = (at) =>
      act(async () =>
        asked[at].resolve({
          data: {
            status: 'success',
            upi_id: `bill${at}@upi`,
            upi_uri: `upi://pay?pa=bill${at}@upi&am=${asked[at].amount}`,
          },
        }),
      );
    const user = await renderCounter();
    await user.type(search(), 'RICE{Enter}');
    await user.keyboard('{F9}');
    await user.click(await screen.findByRole('button', { name: '📱 UPI QR [2]' }));
    await waitFor(() => expect(asked).toHaveLength(1));

    // The first answer is late: the bill changes and the dialog opens again meanwhile.
    await user.keyboard('{Escape}');
    await user.type(search(), 'SOAP{Enter}');
    await user.keyboard('{F9}');
    await user.click(await screen.findByRole('button', { name: '📱 UPI QR [2]' }));
    await waitFor(() => expect(asked).toHaveLength(2));
    expect(asked.map((a) => a.amount)).toEqual(['118', '143']);
    await answerUpi(0);
    expect(screen.queryByText('bill0@upi')).toBeNull();
    expect(screen.queryByAltText('Scan UPI QR')).toBeNull();

    await answerUpi(1);
    expect(await screen.findByText('bill1@upi')).toBeInTheDocument();
    expect(await screen.findByAltText('Scan UPI QR')).toBeInTheDocument();

    // Closed and opened again, the dialog asks afresh and shows nothing until the answer.
    await user.keyboard('{Escape}');
    await user.keyboard('{F9}');
    await user.click(await screen.findByRole('button', { name: '📱 UPI QR [2]' }));
    await waitFor(() => expect(asked).toHaveLength(3));
    expect(screen.queryByText('bill1@upi')).toBeNull();
    expect(screen.queryByAltText('Scan UPI QR')).toBeNull();
  });

  it('says UPI is not set up, and shows no QR, for a store without a UPI id', async () => {
    answerCatalogue();
    const upiId = store.upi_id;
    delete store.upi_id;
    try {
      vi.spyOn(apiClient, 'get').mockImplementation(async (path) =>
        path.includes('upi-payload')
          ? { data: { status: 'success', upi_id: '', upi_uri: '' } }
          : { data: { products, categories: [], customers, store } },
      );
      const user = await renderCounter();
      await user.type(search(), 'RICE{Enter}');
      await user.keyboard('{F9}');
      await user.click(await screen.findByRole('button', { name: '📱 UPI QR [2]' }));
      expect(await screen.findByText('UPI is not set up for this store')).toBeInTheDocument();
      expect(screen.queryByAltText('Scan UPI QR')).toBeNull();
    } finally {
      store.upi_id = upiId;
    }
  });

  it('refuses a due sale without a customer and accepts it with a name', async () => {
    answerCatalogue();
    const post = vi.spyOn(apiClient, 'post').mockResolvedValue({ data: { status: 'success' } });
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const user = await renderCounter();
    await user.type(search(), 'SOAP{Enter}');
    await user.keyboard('{F9}');
    await user.click(screen.getByRole('button', { name: '📝 Credit/Due [4]' }));
    expect(screen.getByText(/Customer phone or name is required/)).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: /Confirm & Complete Sale/ }));
    expect(alert).toHaveBeenCalledWith(
      'Please enter a customer phone or name for Due / Credit sales.',
    );
    expect(post).not.toHaveBeenCalled();

    await user.click(screen.getByRole('button', { name: 'Cancel [Esc]' }));
    await user.type(screen.getByLabelText('Customer Name (Walk-in)'), 'Ravi');
    await user.keyboard('{F10}');
    await user.keyboard('{Enter}');
    await screen.findByText(/Receipt INV-0007-/, {}, { timeout: 5000 });
    expect(post.mock.calls[0][1]).toMatchObject({
      payment_method: 'Due',
      paid: 0,
      due: 25,
      customer_name: 'Ravi',
    });
  });

  it('Escape closes the suggestions, then the payment dialog, then empties the bill', async () => {
    answerCatalogue();
    const user = await renderCounter();
    await user.type(search(), 'RICE{Enter}');
    await user.keyboard('{F9}');
    await screen.findByRole('dialog');
    await afterCashFieldFocus();
    await user.click(screen.getByLabelText('Mobile (SMS/Bill)'));
    await user.type(screen.getByLabelText('Mobile (SMS/Bill)'), '98765');
    expect(
      await screen.findByRole('listbox', { name: 'Customer suggestions' }),
    ).toBeInTheDocument();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getAllByTestId('cart-line')).toHaveLength(1);
    await user.keyboard('{Escape}');
    expect(screen.getByText('Cart is Empty')).toBeInTheDocument();
  });

  it('parks with F8 and recalls the last parked bill with F8 on an empty cart', async () => {
    answerCatalogue();
    const user = await renderCounter();
    await user.type(search(), 'RICE{Enter}');
    await user.keyboard('{F8}');
    expect(screen.getByText('Parked Bills (1):')).toBeInTheDocument();
    await user.type(search(), 'SOAP{Enter}');
    await user.keyboard('{F8}');
    expect(screen.getByText('Parked Bills (2):')).toBeInTheDocument();
    await user.keyboard('{F8}');
    expect(within(bill()).getByText('Lux Soap')).toBeInTheDocument();
    expect(screen.queryByText(/Parked Bills/)).toBeNull();
  });

  it('creates a quick item from an unknown code and puts it on the bill', async () => {
    answerCatalogue();
    store.pos_quick_add_item = true;
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const post = vi.spyOn(apiClient, 'request').mockResolvedValue({
      data: {
        status: 'success',
        product: { id: 99, name: 'Ginger Tea', price: 12, barcode: '12345', stock: 4 },
      },
    });
    try {
      const user = await renderCounter();
      await user.type(search(), '12345{Enter}');
      await user.click(screen.getByRole('button', { name: 'Add "12345" to Stock & Cart' }));
      expect(screen.getByLabelText('Barcode / SKU')).toHaveValue('12345');
      expect(screen.getByLabelText('Item Name *')).toHaveValue('');

      await user.click(screen.getByRole('button', { name: 'Save to Stock & Add to Bill' }));
      expect(alert).toHaveBeenCalledWith('Please enter a valid item name and selling price.');
      expect(post).not.toHaveBeenCalled();

      await user.type(screen.getByLabelText('Item Name *'), 'Ginger Tea');
      await user.type(screen.getByLabelText('Selling Price (Rs.) *'), '12');
      await user.click(screen.getByRole('button', { name: 'Save to Stock & Add to Bill' }));
      await within(bill()).findByText('Ginger Tea');
      expect(post).toHaveBeenCalledWith(
        expect.objectContaining({
          method: 'post',
          url: '/v1/vendor/products',
          data: {
            name: 'Ginger Tea',
            price: 12,
            cost_price: 0,
            stock: 1,
            barcode: '12345',
            unit: 'Pcs',
            tax_percent: 0,
            status: 'Active',
            client_ref: expect.stringMatching(/^mut_/),
          },
        }),
      );
      expect(search()).toHaveValue('');
      expect(screen.getAllByTestId('product-tile')[0]).toHaveTextContent('Ginger Tea');
    } finally {
      store.pos_quick_add_item = false;
    }
  });

  it('keeps a scan made while the catalogue is loading and adds it once the catalogue is in', async () => {
    let answerProducts;
    vi.spyOn(apiClient, 'get').mockImplementation((path) =>
      path === '/v1/vendor/products'
        ? new Promise((resolve) => {
            answerProducts = () => resolve({ data: { products } });
          })
        : catalogueAnswer(path),
    );
    render(<PosCounterPage />);
    await waitFor(() => expect(answerProducts).toBeDefined());
    for (const key of '8902') fireEvent.keyDown(window, { key });
    fireEvent.keyDown(window, { key: 'Enter' });
    answerProducts();
    const shown = await screen.findByRole('complementary', { name: 'Bill' });
    expect(await within(shown).findByText('Lux Soap')).toBeInTheDocument();
  });

  it('takes a scan typed at scanner speed outside any input', async () => {
    answerCatalogue();
    await renderCounter();
    search().blur();
    for (const key of '8902') fireEvent.keyDown(window, { key });
    fireEvent.keyDown(window, { key: 'Enter' });
    expect(within(bill()).getByText('Lux Soap')).toBeInTheDocument();
  });
});
