// Categories and brands over the real API client, sendOrQueue, emulator and device store; only
// the cloud is faked.
import { configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { OFFLINE_ANSWER } from '../../core/api/cloudAnswers.js';
import {
  cacheCategories,
  getCachedCategories,
  getPendingOfflineMutations,
} from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { deferred, fakeCloud, NO_ANSWER } from '../products/testing/fakeCloud.js';
import CategoriesBrandsPage from './CategoriesBrandsPage.jsx';

// A busy two-core machine runs the real device store slowly under jsdom.
configure({ asyncUtilTimeout: 10000 });

vi.mock('../../core/sync/SyncContext.jsx', () => ({
  useSync: () => ({ refreshPendingCount: () => {} }),
  useSyncRuns: () => 0,
}));

const ok = (data, status = 200) => ({ status, data: { status: 'success', ...data } });
const CATEGORIES = Array.from({ length: 23 }, (_, i) => ({
  id: i + 1,
  name: `Category ${String(i + 1).padStart(2, '0')}`,
  description: i === 0 ? 'Tea, coffee and juices' : '',
  products_count: i,
}));
const BRANDS = [{ id: 50, name: 'Kitewood', description: '', products_count: 4 }];

// The cloud's lists are read from `lists` at every request, so a test can change them.
function storeCloud({ lists = { categories: CATEGORIES, brands: BRANDS }, onWrite } = {}) {
  return (request) => {
    if (request.method !== 'get') return onWrite(request);
    if (request.path === '/v1/vendor/categories') return ok({ categories: lists.categories });
    return ok({ brands: lists.brands });
  };
}

const table = () => screen.getByRole('table');
const rowCells = () =>
  within(table())
    .getAllByRole('row')
    .slice(1)
    .map((row) =>
      within(row)
        .getAllByRole('cell')
        .map((cell) => cell.textContent),
    );
const rowOf = (name) =>
  within(table())
    .getAllByRole('row')
    .find((row) => within(row).queryAllByRole('cell')[1]?.textContent.startsWith(name));
const switchTo = (user, kind) => user.click(screen.getByRole('button', { name: kind }));

beforeEach(() => {
  useFreshDatabase();
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  localStorage.setItem('auth_token', 'tok');
  localStorage.setItem('auth_user', JSON.stringify({ id: 2, store_id: 3, rank: 'Admin' }));
  localStorage.setItem('auth_store', JSON.stringify({ id: 3 }));
});

describe('categories and brands', { timeout: 60000 }, () => {
  it('shows the loading row, then the empty sentence of each kind', async () => {
    const lists = deferred();
    await fakeCloud(() => lists.promise);
    const user = userEvent.setup();
    render(<CategoriesBrandsPage />);
    expect(screen.getByText('Loading data...')).toBeInTheDocument();
    lists.resolve(ok({ categories: [], brands: [] }));
    expect(
      await screen.findByText('No categories defined yet. Click "Add Category" to create one.'),
    ).toBeInTheDocument();
    await switchTo(user, 'Brands (0)');
    expect(
      screen.getByText('No brands defined yet. Click "Add Brand" to create one.'),
    ).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Add Brand' })).toBeInTheDocument();
  });

  it('counts both kinds in the switch and starts the other kind at page 1', async () => {
    await fakeCloud(storeCloud());
    const user = userEvent.setup();
    render(<CategoriesBrandsPage />);
    await screen.findByRole('button', { name: 'Categories (23)' });
    expect(rowCells()[0]).toEqual(['1', 'Category 01', 'Tea, coffee and juices', '0', '']);
    expect(rowCells()[1].slice(2, 4)).toEqual(['-', '1']);
    await user.click(screen.getByRole('button', { name: 'Next Page' }));
    await user.click(screen.getByRole('button', { name: 'Next Page' }));
    expect(screen.getByText('Page 3 of 3')).toBeInTheDocument();
    expect(rowCells()[0][0]).toBe('21');

    await switchTo(user, 'Brands (1)');
    expect(screen.getByText('Page 1 of 1')).toBeInTheDocument();
    expect(rowCells()).toEqual([['1', 'Kitewood', '-', '4', '']]);
  });

  it('creates a category in the cloud and loads the lists again', async () => {
    const lists = { categories: CATEGORIES.slice(0, 2), brands: BRANDS };
    const requests = await fakeCloud(
      storeCloud({
        lists,
        onWrite: (r) => {
          const category = { id: 90, ...r.body, products_count: 0 };
          lists.categories = [...lists.categories, category];
          return ok({ category }, 201);
        },
      }),
    );
    const user = userEvent.setup();
    render(<CategoriesBrandsPage />);
    await screen.findByRole('button', { name: 'Categories (2)' });
    await user.click(screen.getByRole('button', { name: 'Add Category' }));
    const dialog = screen.getByRole('dialog', { name: 'Create Category' });
    expect(within(dialog).getByLabelText('Name:')).toHaveFocus();
    await user.type(within(dialog).getByLabelText('Name:'), 'Dairy');
    await user.type(within(dialog).getByLabelText('Description (Optional):'), 'Milk and curd');
    await user.click(within(dialog).getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Category created successfully.')).toBeInTheDocument();
    await screen.findByRole('button', { name: 'Categories (3)' });
    expect(requests.find((r) => r.method === 'post').body).toMatchObject({
      name: 'Dairy',
      description: 'Milk and curd',
      client_ref: expect.stringMatching(/^mut_/),
    });
    await waitFor(async () => expect(await getCachedCategories()).toHaveLength(3));
  });

  it.each([
    ['no answer', () => NO_ANSWER],
    ['the relay offline answer', () => ({ status: 503, data: OFFLINE_ANSWER })],
  ])(
    'keeps a category made without the cloud (%s) and queues it for the cloud',
    async (_name, answer) => {
      await fakeCloud(storeCloud({ lists: { categories: [], brands: [] }, onWrite: answer }));
      const user = userEvent.setup();
      render(<CategoriesBrandsPage />);
      await screen.findByText('No categories defined yet. Click "Add Category" to create one.');
      await user.click(screen.getByRole('button', { name: 'Add Category' }));
      await user.type(screen.getByLabelText('Name:'), 'Snacks');
      await user.click(screen.getByRole('button', { name: 'Save' }));
      expect(
        await screen.findByText('Category created locally in offline mode.'),
      ).toBeInTheDocument();
      await waitFor(() => expect(rowCells()).toEqual([['1', 'SnacksSync pending', '-', '0', '']]));
      expect(await getPendingOfflineMutations()).toEqual([
        expect.objectContaining({
          method: 'post',
          url: '/v1/vendor/categories',
          data: { name: 'Snacks', description: '' },
        }),
      ]);
    },
  );

  it('keeps the form open with the cloud refusal', async () => {
    await fakeCloud(
      storeCloud({
        onWrite: () => ({
          status: 422,
          data: {
            status: 'error',
            message: 'The name may not be longer than 255 characters.',
            errors: { name: ['The name may not be longer than 255 characters.'] },
          },
        }),
      }),
    );
    const user = userEvent.setup();
    render(<CategoriesBrandsPage />);
    await screen.findByRole('button', { name: 'Brands (1)' });
    await switchTo(user, 'Brands (1)');
    await user.click(within(rowOf('Kitewood')).getByRole('button', { name: 'Edit' }));
    const dialog = screen.getByRole('dialog', { name: 'Edit Brand' });
    expect(within(dialog).getByLabelText('Name:')).toHaveValue('Kitewood');
    await user.click(within(dialog).getByRole('button', { name: 'Save' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent(
      'The name may not be longer than 255 characters.',
    );
    expect(await getPendingOfflineMutations()).toEqual([]);
  });

  it('deletes after asking, says what the cloud did to the products, and queues a delete the cloud did not answer', async () => {
    let online = true;
    const lists = { categories: CATEGORIES.slice(0, 3), brands: BRANDS };
    await fakeCloud(
      storeCloud({
        lists,
        onWrite: (r) => {
          if (!online) return NO_ANSWER;
          lists.categories = lists.categories.filter(
            (c) => `/v1/vendor/categories/${c.id}` !== r.path,
          );
          return ok({
            message: 'Category deleted. 1 product no longer has a category.',
            products_unlinked: 1,
          });
        },
      }),
    );
    await cacheCategories(lists.categories);
    const user = userEvent.setup();
    render(<CategoriesBrandsPage />);
    await screen.findByRole('button', { name: 'Categories (3)' });
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    await user.click(within(rowOf('Category 02')).getByRole('button', { name: 'Delete' }));
    expect(confirm).toHaveBeenCalledWith('Are you sure you want to delete this category?');
    expect(
      await screen.findByText('Category deleted. 1 product no longer has a category.'),
    ).toBeInTheDocument();
    await screen.findByRole('button', { name: 'Categories (2)' });

    online = false;
    await user.click(within(rowOf('Category 03')).getByRole('button', { name: 'Delete' }));
    await screen.findByRole('button', { name: 'Categories (1)' });
    expect(await getPendingOfflineMutations()).toEqual([
      expect.objectContaining({ method: 'delete', url: '/v1/vendor/categories/3' }),
    ]);
  });
});
