import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient from '../../core/api/apiClient.js';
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
    await vi.waitFor(() => expect(get).toHaveBeenCalledTimes(4));
    await settle();
    const arrived = takeLoadedCatalogue();
    expect(arrived.lists[0]).toEqual(products);
    expect(takeLoadedCatalogue()).toBeNull();
    expect(get).toHaveBeenCalledTimes(4);
  });

  it('is joined by the counter while it is still running', async () => {
    startCatalogueLoad();
    expect(takeLoadedCatalogue()).toBeNull();
    const { lists } = await loadCatalogue();
    expect(lists[0]).toEqual(products);
    expect(get).toHaveBeenCalledTimes(4);
  });

  it('is not used once it is old: the counter loads afresh', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    startCatalogueLoad();
    await vi.waitFor(() => expect(get).toHaveBeenCalledTimes(4));
    vi.setSystemTime(Date.now() + 60000);
    expect(takeLoadedCatalogue()).toBeNull();
    await loadCatalogue();
    expect(get).toHaveBeenCalledTimes(8);
  });
});
