// The product catalogue over the real API client, sendOrQueue, emulator and device store; only
// the cloud is faked (testing/fakeCloud.js).
import { act, configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { OFFLINE_ANSWER } from '../../core/api/cloudAnswers.js';
import { productMatcher } from '../../core/offline/emulator/productFilter.js';
import {
  cacheProducts,
  getCachedProducts,
  getPendingOfflineMutations,
} from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import ProductCatalogPage from './ProductCatalogPage.jsx';
import { deferred, fakeCloud, NO_ANSWER } from './testing/fakeCloud.js';

// A busy two-core machine runs the real device store slowly under jsdom.
configure({ asyncUtilTimeout: 10000 });

vi.mock('../../core/session/AuthContext.jsx', () => ({
  useAuth: () => ({ store: { id: 3, currency: 'Rs.' } }),
}));
vi.mock('../../core/sync/SyncContext.jsx', () => ({
  useSync: () => ({ refreshPendingCount: () => {} }),
  useSyncRuns: () => 0,
}));

const CATEGORIES = [
  { id: 1, name: 'Electronics', products_count: 2 },
  { id: 2, name: 'Beverages', products_count: 1 },
];
const BRANDS = [{ id: 5, name: 'Kitewood', products_count: 1 }];
const product = (id, name, fields = {}) => ({
  id,
  name,
  barcode: `89010000000${id}`,
  sku: '',
  price: 10 * id,
  tax_percent: 5,
  stock: 20,
  unit: 'Pcs',
  category_id: '',
  brand_id: '',
  status: 'Active',
  ...fields,
});
const PRODUCTS = [
  product(1, 'Wireless Mouse', { stock: 5, category_id: 1, brand_id: 5, sku: 'WM-1' }),
  product(2, 'Mouse Pad', { stock: 6, category_id: 1 }),
  product(3, 'Mango Juice', { stock: 0, category_id: 2, unit: 'Bottle' }),
  product(4, 'Rice Sack', { unit: 'বস্তা' }),
  product(5, 'Loose Sugar', { unit: 'kg' }),
  ...Array.from({ length: 7 }, (_, i) => product(6 + i, `Notebook ${i + 1}`)),
];

const ok = (data, status = 200) => ({ status, data: { status: 'success', ...data } });

// The cloud of the store: the lists with their filters, and writes answered by `onWrite`.
function storeCloud({ products = PRODUCTS, onWrite, onList } = {}) {
  return (request) => {
    if (request.method !== 'get') return onWrite(request);
    if (request.path === '/v1/vendor/categories') return ok({ categories: CATEGORIES });
    if (request.path === '/v1/vendor/brands') return ok({ brands: BRANDS });
    const custom = onList?.(request);
    if (custom) return custom;
    const query = new URLSearchParams(request.query);
    const matches = productMatcher({
      search: query.get('search'),
      categoryId: query.get('category_id'),
      brandId: query.get('brand_id'),
      lowStock: query.get('low_stock'),
    });
    return ok({ products: matches ? products.filter(matches) : products });
  };
}

const listRequests = (requests) =>
  requests.filter((r) => r.method === 'get' && r.path === '/v1/vendor/products');
const table = () => screen.getByRole('region', { name: 'Products' });
const rowNames = () =>
  within(table())
    .getAllByRole('row')
    .map((row) => within(row).queryAllByRole('cell')[1]?.textContent)
    .filter((name) => name !== undefined);
const rowOf = (name) =>
  within(table())
    .getAllByRole('row')
    .find((row) => within(row).queryAllByRole('cell')[1]?.textContent.startsWith(name));
const dialog = () => screen.getByRole('dialog');
const unitControl = () => within(dialog()).getByLabelText(/Unit of Measure/);

async function openPage() {
  const user = userEvent.setup();
  render(<ProductCatalogPage />);
  await waitFor(() => expect(rowNames()[0]).toBe('Wireless Mouse'));
  return user;
}

beforeEach(() => {
  useFreshDatabase();
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  localStorage.setItem('auth_token', 'tok');
  localStorage.setItem('auth_user', JSON.stringify({ id: 2, store_id: 3, rank: 'Admin' }));
  localStorage.setItem('auth_store', JSON.stringify({ id: 3 }));
});

describe('product list', { timeout: 60000 }, () => {
  it('shows the cached products first, then the cloud list, which it mirrors into the cache', async () => {
    await cacheProducts([product(40, 'Cached Tea')]);
    const cloudList = deferred();
    // The cloud is asked once the cached rows are on screen, so its list cannot hold them up.
    let shownWhenAsked = null;
    await fakeCloud(
      storeCloud({
        onList: () => {
          shownWhenAsked = screen.queryAllByRole('cell').map((cell) => cell.textContent);
          return cloudList.promise;
        },
      }),
    );
    render(<ProductCatalogPage />);
    await waitFor(() => expect(rowNames()).toEqual(['Cached Tea']));
    await waitFor(() => expect(shownWhenAsked).toContain('Cached Tea'));
    cloudList.resolve(ok({ products: PRODUCTS.slice(0, 2) }));
    await waitFor(() => expect(rowNames()).toEqual(['Wireless Mouse', 'Mouse Pad']));
    await waitFor(async () =>
      expect((await getCachedProducts()).map((p) => p.name)).toEqual([
        'Wireless Mouse',
        'Mouse Pad',
      ]),
    );
  });

  it('says so when nothing is cached and the cloud cannot be reached', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await fakeCloud(() => ({ status: 503, data: OFFLINE_ANSWER }));
    render(<ProductCatalogPage />);
    expect(screen.getByText('Loading catalog...')).toBeInTheDocument();
    expect(await screen.findByText('No products found.')).toBeInTheDocument();
  });

  it('requests the filters with their keys in order and returns to page 1', async () => {
    const requests = await fakeCloud(storeCloud());
    const user = await openPage();
    await user.click(screen.getByRole('button', { name: 'Next Page' }));
    expect(screen.getByText('Page 2 of 2')).toBeInTheDocument();

    await user.type(screen.getByRole('searchbox', { name: 'Search products' }), 'mouse');
    // The cloud is asked once the typing pauses, not for every letter.
    await waitFor(() => expect(listRequests(requests)).toHaveLength(2));
    await user.selectOptions(screen.getByLabelText('Filter by category'), 'Electronics');
    await user.click(screen.getByLabelText('Low Stock Only (≤ 5)'));
    await waitFor(() => expect(rowNames()).toEqual(['Wireless Mouse']));
    expect(listRequests(requests).map((r) => r.query)).toEqual([
      '',
      'search=mouse',
      'search=mouse&category_id=1',
      'search=mouse&category_id=1&low_stock=1',
    ]);
    expect(screen.getByText('Page 1 of 1')).toBeInTheDocument();
  });

  it('narrows on the device at once and shows only the latest cloud answer', async () => {
    const answers = { 'search=ma': deferred(), 'search=man': deferred() };
    await fakeCloud(storeCloud({ onList: (r) => answers[r.query]?.promise }));
    const user = await openPage();
    const search = screen.getByRole('searchbox', { name: 'Search products' });
    await user.type(search, 'ma');
    await user.type(search, 'n');
    // The device's answer, before any cloud answer.
    expect(rowNames()).toEqual(['Mango Juice']);

    answers['search=man'].resolve(ok({ products: [product(60, 'Mango Pickle')] }));
    await waitFor(() => expect(rowNames()).toEqual(['Mango Pickle']));
    answers['search=ma'].resolve(ok({ products: [product(61, 'Stale Answer')] }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(rowNames()).toEqual(['Mango Pickle']);
  });

  it.each([
    [5, 'low', true],
    [6, 'ok', false],
  ])(
    'a stock of %i is drawn %s and listed by the low-stock filter: %s',
    async (stock, level, listed) => {
      await fakeCloud(storeCloud());
      const user = await openPage();
      const name = stock === 5 ? 'Wireless Mouse' : 'Mouse Pad';
      expect(within(rowOf(name)).getByText(`${stock} Pcs`)).toHaveAttribute(
        'data-stock-level',
        level,
      );
      await user.click(screen.getByLabelText('Low Stock Only (≤ 5)'));
      await waitFor(() => expect(rowNames()).toEqual(['Wireless Mouse', 'Mango Juice']));
      expect(rowNames().includes(name)).toBe(listed);
    },
  );

  it('draws a row with its codes, classification, price, tax and unit', async () => {
    await fakeCloud(storeCloud());
    await openPage();
    const cells = within(rowOf('Wireless Mouse'))
      .getAllByRole('cell')
      .map((cell) => cell.textContent);
    expect(cells.slice(0, 7)).toEqual([
      '1',
      'Wireless Mouse',
      '890100000001SKU: WM-1',
      'ElectronicsKitewood',
      'Rs. 10.00',
      '5%',
      '5 Pcs',
    ]);
    expect(within(rowOf('Rice Sack')).getAllByRole('cell')[3]).toHaveTextContent('Uncategorized');
  });
});

describe('unit of measure', { timeout: 60000 }, () => {
  it.each([
    ['বস্তা', 'Rice Sack', true],
    ['kg', 'Loose Sugar', false],
    ['Bottle', 'Mango Juice', false],
  ])('editing a product in %s opens custom-unit mode: %s', async (_unit, name, custom) => {
    await fakeCloud(storeCloud());
    const user = await openPage();
    await user.click(within(rowOf(name)).getByRole('button', { name: 'Edit' }));
    expect(unitControl().tagName).toBe(custom ? 'INPUT' : 'SELECT');
    if (!custom) expect(within(dialog()).queryByText(/Current \/ Custom/)).toBeNull();
  });

  it('sends "kg" unchanged when the list shows it as Kg', async () => {
    const requests = await fakeCloud(
      storeCloud({ onWrite: (r) => ok({ product: { ...PRODUCTS[4], ...r.body } }) }),
    );
    const user = await openPage();
    await user.click(within(rowOf('Loose Sugar')).getByRole('button', { name: 'Edit' }));
    expect(unitControl()).toHaveValue('Kg');
    await user.click(screen.getByRole('button', { name: 'Save Product' }));
    await screen.findByText('Product updated successfully.');
    const put = requests.find((r) => r.method === 'put');
    expect(put.path).toBe('/v1/vendor/products/5');
    expect(put.body.unit).toBe('kg');
  });

  it('keeps a typed custom unit as "(Current / Custom)" when going back to the list', async () => {
    await fakeCloud(storeCloud());
    const user = await openPage();
    await user.click(screen.getByRole('button', { name: 'Add New Product' }));
    await user.selectOptions(unitControl(), '+ Enter Custom Unit (অন্যান্য / কাস্টম)...');
    expect(unitControl()).toHaveFocus();
    await user.clear(unitControl());
    await user.type(unitControl(), 'প্লেট');
    await user.click(screen.getByRole('button', { name: '← Choose standard unit' }));
    expect(unitControl()).toHaveValue('প্লেট');
    expect(within(unitControl()).getAllByRole('option')[0]).toHaveTextContent(
      'প্লেট (Current / Custom)',
    );
  });

  it.each([
    ['a trimmed unit', '  Jar  ', 'Jar'],
    ['a blank unit', '   ', 'Box'],
  ])('remembers %s for the next new form', async (_name, typed, remembered) => {
    localStorage.setItem('vesk_last_used_unit', 'Box');
    await fakeCloud(storeCloud({ onWrite: (r) => ok({ product: { id: 90, ...r.body } }, 201) }));
    const user = await openPage();
    await user.click(screen.getByRole('button', { name: 'Add New Product' }));
    expect(unitControl()).toHaveValue('Box');
    await user.click(screen.getByRole('button', { name: '+ Custom Unit' }));
    await user.clear(unitControl());
    await user.type(unitControl(), typed);
    await user.type(screen.getByLabelText('Product Title / Name *'), 'Honey');
    await user.type(screen.getByLabelText('Selling Price *'), '150');
    await user.click(screen.getByRole('button', { name: 'Save Product' }));
    await screen.findByText('Product created successfully.');
    expect(localStorage.getItem('vesk_last_used_unit')).toBe(remembered);
    await user.click(screen.getByRole('button', { name: 'Add New Product' }));
    expect(unitControl()).toHaveValue(remembered);
  });
});

describe('saving a new product', { timeout: 60000 }, () => {
  const barcodeTaken = {
    status: 422,
    data: {
      status: 'error',
      message: 'The barcode 890100000099 is already used by "Old Honey".',
      errors: { barcode: ['The barcode 890100000099 is already used by "Old Honey".'] },
    },
  };
  let cloudProducts;
  // The cloud keeps what it takes, so the list loaded after the save has it (on page 1 here).
  const created = (r) => {
    const stored = { ...r.body, id: 501, price: 150 };
    cloudProducts.unshift(stored);
    return ok({ product: stored }, 201);
  };
  // [outcome, cloud answer, total-offline, message, form open, product listed, queued writes]
  it.each([
    ['the cloud takes it', created, false, 'Product created successfully.', false, true, 0],
    ['the cloud refuses it', () => barcodeTaken, false, null, true, false, 0],
    [
      'no answer',
      () => NO_ANSWER,
      false,
      'Product created locally in offline mode.',
      false,
      true,
      1,
    ],
    [
      'the relay offline answer',
      () => ({ status: 503, data: OFFLINE_ANSWER }),
      false,
      'Product created locally in offline mode.',
      false,
      true,
      1,
    ],
    ['total-offline mode', created, true, 'Product created successfully.', false, true, 0],
  ])('when %s', async (_outcome, answer, totalOffline, message, formOpen, listed, queued) => {
    cloudProducts = [...PRODUCTS];
    await fakeCloud(storeCloud({ products: cloudProducts, onWrite: answer }));
    const user = await openPage();
    if (totalOffline) localStorage.setItem('vesk_operating_mode', 'total_offline');
    await user.click(screen.getByRole('button', { name: 'Add New Product' }));
    await user.type(screen.getByLabelText('Product Title / Name *'), 'Honey');
    await user.type(screen.getByLabelText('Barcode (EAN/UPC)'), '890100000099');
    await user.type(screen.getByLabelText('Selling Price *'), '150');
    await user.click(screen.getByRole('button', { name: 'Save Product' }));

    if (formOpen) {
      expect(await within(dialog()).findByRole('alert')).toHaveTextContent(
        'The barcode 890100000099 is already used by "Old Honey".',
      );
      expect(screen.getByLabelText('Product Title / Name *')).toHaveValue('Honey');
    } else {
      expect(await screen.findByText(message)).toBeInTheDocument();
      expect(screen.queryByRole('dialog')).toBeNull();
    }
    await waitFor(() => expect(rowNames().some((n) => n.startsWith('Honey'))).toBe(listed));
    expect((await getCachedProducts()).some((p) => p.name === 'Honey')).toBe(listed);
    expect(await getPendingOfflineMutations()).toHaveLength(queued);
    if (queued) expect(rowNames()[0]).toBe('HoneySync pending');
    localStorage.removeItem('vesk_operating_mode');
  });
});

describe('deleting a product', { timeout: 60000 }, () => {
  it('asks first and changes nothing when the answer is no', async () => {
    const requests = await fakeCloud(storeCloud());
    const user = await openPage();
    vi.spyOn(window, 'confirm').mockReturnValue(false);
    await user.click(within(rowOf('Mouse Pad')).getByRole('button', { name: 'Delete' }));
    expect(window.confirm).toHaveBeenCalledWith('Delete this product?');
    expect(requests.some((r) => r.method === 'delete')).toBe(false);
    expect(rowNames()).toContain('Mouse Pad');
  });

  it('removes the product and loads the list again once the cloud deleted it', async () => {
    let products = PRODUCTS;
    const requests = await fakeCloud((r) => {
      if (r.method === 'delete') {
        products = products.filter((p) => p.id !== 2);
        return ok({ message: 'Product deleted successfully' });
      }
      return storeCloud({ products })(r);
    });
    const user = await openPage();
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    const listsBefore = listRequests(requests).length;
    await user.click(within(rowOf('Mouse Pad')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(rowNames()).not.toContain('Mouse Pad'));
    await waitFor(() => expect(listRequests(requests).length).toBe(listsBefore + 1));
    expect((await getCachedProducts()).some((p) => p.id === 2)).toBe(false);
  });

  it('keeps a delete the cloud did not answer as "Delete pending" and queues it', async () => {
    await fakeCloud(storeCloud({ onWrite: () => NO_ANSWER }));
    const user = await openPage();
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    await user.click(within(rowOf('Mouse Pad')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(rowOf('Mouse Pad')).toHaveTextContent('Delete pending'));
    expect(within(rowOf('Mouse Pad')).getByRole('button', { name: 'Delete' })).toBeDisabled();
    expect(await getPendingOfflineMutations()).toEqual([
      expect.objectContaining({ method: 'delete', url: '/v1/vendor/products/2' }),
    ]);

    // The next cloud list still has it: it stays marked until the queue is sent.
    await user.type(screen.getByRole('searchbox', { name: 'Search products' }), 'pad');
    await waitFor(() => expect(rowNames()).toEqual(['Mouse PadDelete pending']));
  });

  it('shows the refusal of a staff member and keeps the product', async () => {
    await fakeCloud(
      storeCloud({
        onWrite: () => ({
          status: 403,
          data: { status: 'error', message: "Only the store's administrator may do this." },
        }),
      }),
    );
    const user = await openPage();
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    vi.spyOn(window, 'alert').mockImplementation(() => {});
    await user.click(within(rowOf('Mouse Pad')).getByRole('button', { name: 'Delete' }));
    await waitFor(() =>
      expect(window.alert).toHaveBeenCalledWith("Only the store's administrator may do this."),
    );
    expect(rowOf('Mouse Pad')).not.toHaveTextContent('pending');
    expect(await getPendingOfflineMutations()).toEqual([]);
  });
});
