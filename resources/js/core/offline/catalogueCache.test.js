import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshDatabase } from './testing/freshDatabase.js';
import * as store from './offlineStore.js';

const SCOPE = '7@/api';
const rice = { id: 1, name: 'Rice 5 kg', price: 450 };
const tea = { id: 2, name: 'Tea 250 g', price: 120 };
const soap = { id: 3, name: 'Soap', price: 25 };
const grocery = { id: 11, name: 'Grocery' };
const tata = { id: 21, name: 'Tata' };
const asha = { id: 31, name: 'Asha', phone: '98765' };

const changeSet = (answer) => store.readChangeSet({ deleted: {}, ...answer });
const cachedCatalogue = async () => ({
  products: await store.getCachedProducts(),
  categories: await store.getCachedCategories(),
  brands: await store.getCachedBrands(),
  customers: await store.getCachedCustomers(),
  revision: await store.getCatalogueRevision(SCOPE),
});

beforeEach(async () => {
  useFreshDatabase();
  await store.replaceCatalogue(
    { products: [rice, tea, soap], categories: [grocery], brands: [tata], customers: [asha] },
    { scope: SCOPE, revision: 10 },
  );
});

afterEach(() => vi.restoreAllMocks());

describe('the cached catalogue and its revision', () => {
  it('are replaced together, and the revision is kept only for its own store and cloud', async () => {
    expect(await cachedCatalogue()).toEqual({
      products: [rice, tea, soap],
      categories: [grocery],
      brands: [tata],
      customers: [asha],
      revision: 10,
    });
    expect(await store.getCatalogueRevision('8@/api')).toBeNull();
  });

  it('drop the revision when a list did not arrive, so the next load is a full one', async () => {
    await store.replaceCatalogue(
      { products: [rice], categories: [], brands: null, customers: [] },
      { scope: SCOPE, revision: 12 },
    );
    expect(await store.getCatalogueRevision(SCOPE)).toBeNull();
    expect(await store.getCachedProducts()).toEqual([rice]);
    expect(await store.getCachedBrands()).toEqual([tata]);
  });
});

describe('applying the cloud changes', () => {
  it('changes, adds and deletes records in the four caches and moves the revision on', async () => {
    const dearer = { ...tea, price: 130 };
    const salt = { id: 4, name: 'Salt', price: 20 };
    const renamed = { ...tata, name: 'Tata Sampann' };
    const edits = await store.applyCatalogueChanges(
      changeSet({
        revision: 14,
        products: [salt, dearer],
        brands: [renamed],
        deleted: { products: [3], customers: [31] },
      }),
      { scope: SCOPE, since: 10 },
    );
    const cached = await cachedCatalogue();
    expect(cached).toEqual({
      products: [rice, dearer, salt],
      categories: [grocery],
      brands: [renamed],
      customers: [],
      revision: 14,
    });
    // The counter shows the lists it had read with the same edits applied.
    expect(store.withEdits([rice, tea, soap], edits.products)).toEqual(cached.products);
    expect(store.withEdits([asha], edits.customers)).toEqual([]);
  });

  it('writes nothing at all when one record cannot be stored', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const applied = await store.applyCatalogueChanges(
      changeSet({
        revision: 14,
        products: [{ ...rice, price: 500 }],
        deleted: { categories: [11] },
        customers: [{ name: 'No id' }],
      }),
      { scope: SCOPE, since: 10 },
    );
    expect(applied).toBeNull();
    expect(await cachedCatalogue()).toEqual({
      products: [rice, tea, soap],
      categories: [grocery],
      brands: [tata],
      customers: [asha],
      revision: 10,
    });
  });

  it.each([
    ['another window moved the caches on', { scope: SCOPE, since: 9 }],
    ['the revision belongs to another store', { scope: '8@/api', since: 10 }],
  ])('writes nothing when %s', async (_, where) => {
    const applied = await store.applyCatalogueChanges(
      changeSet({ revision: 14, products: [{ ...rice, price: 500 }] }),
      where,
    );
    expect(applied).toBeNull();
    expect(await store.getCachedProducts()).toEqual([rice, tea, soap]);
    expect(await store.getCatalogueRevision(SCOPE)).toBe(10);
  });

  it('leaves the records that queued writes still change or delete as the device has them', async () => {
    const onDevice = await store.saveOfflineProduct({ ...rice, name: 'Rice 5 kg (edited here)' });
    await store.queueOfflineMutation({ method: 'put', url: '/v1/vendor/products/1', data: {} });
    await store.deleteOfflineProduct(2);
    await store.queueOfflineMutation({ method: 'delete', url: '/v1/vendor/products/2', data: {} });

    await store.applyCatalogueChanges(
      changeSet({
        revision: 15,
        products: [
          { ...rice, price: 999 },
          { ...tea, price: 999 },
        ],
        deleted: { products: [1] },
      }),
      { scope: SCOPE, since: 10 },
    );
    expect(await store.getCachedProducts()).toEqual([onDevice, soap]);
    expect(await store.getCatalogueRevision(SCOPE)).toBe(15);
  });
});

describe('reading a change feed answer', () => {
  it.each([
    ['a request for a full load', { reload: true, revision: 40 }, null],
    ['no revision', { products: [] }, null],
    ['a list that is not a list', { revision: 3, products: {} }, null],
    ['deleted ids that are not a list', { revision: 3, deleted: { brands: 5 } }, null],
    ['no answer', undefined, null],
  ])('gives no change set for %s', (_, answer, expected) => {
    expect(store.readChangeSet(answer)).toEqual(expected);
  });

  it('reads absent lists as empty', () => {
    expect(store.readChangeSet({ revision: 3, products: [rice] })).toEqual({
      revision: 3,
      products: { changed: [rice], deleted: [] },
      categories: { changed: [], deleted: [] },
      brands: { changed: [], deleted: [] },
      customers: { changed: [], deleted: [] },
    });
  });
});
