// The emulator's product rules against the case table the cloud's tests read too, and the
// device-only parts: the queued body, the Admin rule for deletes.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import cases from '../../../../../tests/cases/products.json';
import { offlineApiRouter } from '../offlineApiRouter.js';
import * as store from '../offlineStore.js';
import { useFreshDatabase } from '../testing/freshDatabase.js';
import { DELETE_NOT_ALLOWED_MESSAGE } from './productRules.js';

const call = (method, url, data, params) =>
  offlineApiRouter({
    method,
    url,
    data: data === undefined ? undefined : JSON.stringify(data),
    params,
  });

const ADMIN = { id: 7, name: 'Owner', rank: 'Admin', store_id: 3 };

// The case fixture, made through the emulator: {categories, brands, products} name -> id.
async function makeFixture() {
  const ids = { categories: {}, brands: {}, products: {} };
  for (const name of cases.categories)
    ids.categories[name] = (await call('post', '/v1/vendor/categories', { name })).category.id;
  for (const name of cases.brands)
    ids.brands[name] = (await call('post', '/v1/vendor/brands', { name })).brand.id;
  for (const { category, brand, ...fields } of cases.products) {
    const body = {
      ...fields,
      category_id: category ? ids.categories[category] : '',
      brand_id: brand ? ids.brands[brand] : '',
    };
    const answer = await call('post', '/v1/vendor/products', body);
    expect(answer.status).toBe('success');
    ids.products[fields.name] = answer.product.id;
  }
  return ids;
}

let ids;
beforeEach(async () => {
  useFreshDatabase();
  localStorage.setItem('auth_user', JSON.stringify(ADMIN));
  localStorage.setItem('auth_store', JSON.stringify({ id: 3 }));
  ids = await makeFixture();
});
afterEach(() => vi.restoreAllMocks());

describe('product rules shared with the cloud', () => {
  it.each(cases.lists.map((c) => [c.why, c]))('list: %s', async (_why, { filters, names }) => {
    const params = {
      search: filters.search,
      category_id: filters.category && ids.categories[filters.category],
      brand_id: filters.brand && ids.brands[filters.brand],
      low_stock: filters.low_stock,
    };
    const answer = await call('get', '/v1/vendor/products', undefined, params);
    expect(answer.products.map((p) => p.name)).toEqual(names);
  });

  it('writes, one after the other', async () => {
    for (const write of cases.writes) {
      const url =
        write.method === 'PUT'
          ? `/v1/vendor/products/${ids.products[write.target]}`
          : '/v1/vendor/products';
      const answer = await call(write.method.toLowerCase(), url, write.body);
      if (write.status >= 400) {
        expect(answer, write.why).toMatchObject({ status: 'error', errors: write.errors });
        expect(answer.message, write.why).toBe(Object.values(write.errors)[0][0]);
      } else {
        expect(answer.status, write.why).toBe('success');
        expect(answer.product, write.why).toMatchObject(write.product);
      }
    }
  });
});

describe('product writes on the device', () => {
  it('queues a new product with the body as it came, so its replay is the same request', async () => {
    const body = { name: ' Jam ', price: '5', barcode: '', sku: '', client_ref: 'mut_1_page01' };
    const { product } = await call('post', '/v1/vendor/products', body);
    expect(product).toMatchObject({
      name: 'Jam',
      price: 5,
      barcode: expect.stringMatching(/^\d{12}$/),
    });
    const queued = (await store.getPendingOfflineMutations()).find((m) => m.id === 'mut_1_page01');
    expect(queued).toMatchObject({
      method: 'post',
      data: { name: ' Jam ', price: '5', barcode: '', sku: '' },
      localId: product.id,
    });
  });

  it('keeps nothing and queues nothing for a refused product', async () => {
    const before = await store.getPendingOfflineMutations();
    await call('post', '/v1/vendor/products', { name: 'Copy', price: 1, barcode: 'ABC778' });
    expect(await store.getPendingOfflineMutations()).toEqual(before);
    expect((await store.getCachedProducts()).filter((p) => p.name === 'Copy')).toEqual([]);
  });

  it.each([
    ['an Admin', ADMIN, null, 'success'],
    ['a staff member', { ...ADMIN, rank: 'Staff' }, null, 'error'],
    ['the total-offline operator', { ...ADMIN, rank: 'Vendor' }, 'total_offline', 'success'],
  ])('a product delete by %s answers %s', async (_who, user, mode, status) => {
    localStorage.setItem('auth_user', JSON.stringify(user));
    if (mode) localStorage.setItem('vesk_operating_mode', mode);
    const id = ids.products['Mouse Pad'];
    const answer = await call('delete', `/v1/vendor/products/${id}`);
    expect(answer.status).toBe(status);
    const cached = (await store.getCachedProducts()).some((p) => p.id === id);
    expect(cached).toBe(status === 'error');
    if (status === 'error') expect(answer.message).toBe(DELETE_NOT_ALLOWED_MESSAGE);
    localStorage.removeItem('vesk_operating_mode');
  });
});
