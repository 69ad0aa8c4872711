import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient, { currentBaseUrl } from '../../core/api/apiClient.js';
import {
  getCachedProducts,
  getCatalogueRevision,
  removeAuthStore,
  replaceCatalogue,
  setAuthStore,
} from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { loadCatalogue, startCatalogueLoad, takeLoadedCatalogue } from './catalogueLoad.js';

const products = [{ id: 1, name: 'Rice' }];

let get;
beforeEach(() => {
  useFreshDatabase();
  get = vi.spyOn(apiClient, 'get').mockImplementation(async (path) => {
    if (path === '/v1/vendor/products') return { data: { products } };
    return { data: {} };
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('a catalogue load started ahead of the counter', () => {
  it('is handed over once when it has arrived, with no second round of calls', async () => {
    startCatalogueLoad();
    await vi.waitFor(() => expect(get).toHaveBeenCalledTimes(5));
    await settle();
    const arrived = takeLoadedCatalogue();
    expect(arrived.lists[0]).toEqual(products);
    expect(takeLoadedCatalogue()).toBeNull();
    expect(get).toHaveBeenCalledTimes(5);
  });

  it('is joined by the counter while it is still running', async () => {
    startCatalogueLoad();
    expect(takeLoadedCatalogue()).toBeNull();
    const { lists } = await loadCatalogue();
    expect(lists[0]).toEqual(products);
    expect(get).toHaveBeenCalledTimes(5);
  });

  it('is not used once it is old: the counter loads afresh', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    startCatalogueLoad();
    await vi.waitFor(() => expect(get).toHaveBeenCalledTimes(5));
    vi.setSystemTime(Date.now() + 60000);
    expect(takeLoadedCatalogue()).toBeNull();
    await loadCatalogue();
    expect(get).toHaveBeenCalledTimes(10);
  });
});

describe('a till that stored the catalogue revision of its last load', () => {
  const rice = { id: 1, name: 'Rice', price: 50 };
  const tea = { id: 2, name: 'Tea', price: 120 };
  const grocery = { id: 11, name: 'Grocery' };
  const asha = { id: 31, name: 'Asha' };
  const scope = () => `7@${currentBaseUrl()}`;
  const fullLists = (revision) => ({
    '/v1/vendor/products': { products: [rice, { ...tea, price: 125 }], revision },
    '/v1/vendor/categories': { categories: [grocery], revision: revision + 1 },
    '/v1/vendor/brands': { brands: [], revision },
    '/v1/vendor/customers': { customers: [asha], revision },
  });
  // Answers by path; a path without an answer fails as a missing route would.
  const answering = (answers) =>
    get.mockImplementation(async (path) => {
      if (path in answers) return { data: answers[path] };
      if (path === '/v1/vendor/settings') return { data: {} };
      throw Object.assign(new Error('Request failed with status code 404'), {
        response: { status: 404 },
      });
    });
  const askedFor = (path) => get.mock.calls.some(([asked]) => asked === path);

  beforeEach(async () => {
    setAuthStore({ id: 7, name: 'Corner Shop' });
    await replaceCatalogue(
      { products: [rice, tea], categories: [grocery], brands: [], customers: [asha] },
      { scope: scope(), revision: 10 },
    );
  });
  afterEach(() => removeAuthStore());

  it('asks only for the changes since it and shows its caches brought up to date', async () => {
    const salt = { id: 3, name: 'Salt', price: 20 };
    answering({
      '/v1/vendor/catalogue/changes?since=10': {
        status: 'success',
        revision: 13,
        products: [salt],
        categories: [],
        brands: [],
        customers: [],
        deleted: { products: [2], customers: [31] },
      },
    });
    const { lists, fromCloud } = await loadCatalogue();
    expect(lists).toEqual([[rice, salt], [grocery], []]);
    expect(fromCloud).toBe(false);
    expect(askedFor('/v1/vendor/products')).toBe(false);
    expect(await getCachedProducts()).toEqual([rice, salt]);
    expect(await getCatalogueRevision(scope())).toBe(13);
  });

  it.each([
    ['the cloud says the revision is too old or unknown', { reload: true, revision: 40 }],
    ['the cloud has no change feed', undefined],
  ])('loads the full lists when %s, with the lowest revision they name', async (_, answer) => {
    answering({
      ...fullLists(40),
      ...(answer && { '/v1/vendor/catalogue/changes?since=10': answer }),
    });
    const result = await loadCatalogue();
    expect(result.lists).toEqual([[rice, { ...tea, price: 125 }], [grocery], [asha]]);
    expect(result).toMatchObject({ fromCloud: true, revision: 40, brands: [], scope: scope() });
  });

  it('asks a cloud of another address, or for another store, for the full lists', async () => {
    setAuthStore({ id: 8, name: 'Other Shop' });
    answering(fullLists(5));
    const result = await loadCatalogue();
    expect(askedFor('/v1/vendor/catalogue/changes?since=10')).toBe(false);
    expect(result).toMatchObject({ fromCloud: true, revision: 5, scope: `8@${currentBaseUrl()}` });
  });
});
