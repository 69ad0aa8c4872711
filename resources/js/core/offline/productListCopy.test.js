import { beforeEach, describe, expect, it, vi } from 'vitest';
import { dropCachedConnection, initDb } from './db.js';
import * as store from './offlineStore.js';
import {
  asStored,
  decodeProductList,
  encodeProductList,
  PRODUCT_LIST_COPY_KEY,
  PRODUCTS_REVISION_KEY,
  readProductList,
} from './productListCopy.js';
import { MAX_LOGGED_CHANGES } from './productListChanges.js';
import { STORES } from './schema.js';
import { useFreshDatabase } from './testing/freshDatabase.js';

const rice = {
  id: 1,
  name: 'Basmati Rice',
  barcode: '8900000000012',
  price: 10.5,
  stock: 0,
  status: 'Active',
  category: { id: 1, name: 'Groceries' },
  tags: ['rice', 'grain'],
  hsn_code: null,
  taxable: true,
};
const soap = { id: 'local_17', name: 'Soap "Lemon" \u00e9\u4e2d', price: 2, note: undefined };

describe('encoding the product list', () => {
  it.each([
    ['records of several shapes, nested values and odd texts', [rice, soap, { id: 3 }]],
    ['an empty list', []],
  ])('round-trips %s', (_name, records) => {
    const decoded = decodeProductList(encodeProductList(records, 'rev-1'));
    expect(decoded.revision).toBe('rev-1');
    expect(decoded.records).toEqual(JSON.parse(JSON.stringify(records)));
  });

  it('gives every record its own copy of a repeated small object', () => {
    const brand = { id: 4, name: 'Orchard' };
    const records = [
      { id: 1, brand },
      { id: 2, brand: { ...brand } },
      { id: 3, brand: null },
      { id: 4, brand: { id: 5, name: 'Hill', origin: { country: 'IN' } } },
    ];
    const decoded = decodeProductList(encodeProductList(records, 'r')).records;
    expect(decoded).toEqual(records);
    decoded[0].brand.name = 'Changed';
    expect(decoded[1].brand.name).toBe('Orchard');
  });

  it('round-trips a list written in many slices', () => {
    const records = Array.from({ length: 12345 }, (_, i) =>
      i % 3 === 0
        ? { id: i, name: `P${i}`, brand: { id: i % 7, name: `B${i % 7}` } }
        : { id: i, name: `P${i}`, price: i / 4, tags: [i] },
    );
    expect(decodeProductList(encodeProductList(records, 'r')).records).toEqual(records);
  });

  it('drops fields that hold undefined instead of turning them into null', () => {
    const [decoded] = decodeProductList(encodeProductList([soap], 'r')).records;
    expect(Object.keys(decoded)).toEqual(['id', 'name', 'price']);
  });

  it.each([
    ['a date', { id: 1, made: new Date(0) }],
    ['an infinite price', { id: 1, price: Infinity }],
    ['a function', { id: 1, format: () => 'x' }],
    ['a record that is not an object', 'rice'],
  ])('refuses %s, which text cannot carry exactly', (_name, record) => {
    expect(encodeProductList([rice, record], 'r')).toBeNull();
  });

  it.each([['not json'], ['{"format":99,"rows":[],"shapes":[]}'], ['null']])(
    'reads %s as no copy',
    (text) => {
      expect(decodeProductList(text)).toBeNull();
    },
  );

  it('orders a list as the store keeps it: numbers before texts, the last of a key wins', () => {
    const stored = asStored([
      { id: 'b' },
      { id: 10 },
      { id: 2, v: 1 },
      { id: 'a' },
      { id: 2, v: 2 },
      { id: '2' },
    ]);
    expect(stored).toEqual([{ id: 2, v: 2 }, { id: 10 }, { id: '2' }, { id: 'a' }, { id: 'b' }]);
    expect(asStored([{ id: [1] }])).toBeNull();
  });
});

async function settingValue(key) {
  const db = await initDb();
  return new Promise((resolve) => {
    const request = db.transaction(STORES.settings).objectStore(STORES.settings).get(key);
    request.onsuccess = () => resolve(request.result?.value ?? null);
  });
}

async function readFresh() {
  dropCachedConnection(); // a new page: no in-memory copy
  return readProductList(await initDb());
}

async function waitForWrites() {
  await store.getCachedCategories(); // a later transaction on the same connection
}

// Waits until the copy of the latest replacing write is stored.
async function waitForCopy() {
  await vi.waitFor(
    async () => {
      const revision = await settingValue(PRODUCTS_REVISION_KEY);
      const text = await settingValue(PRODUCT_LIST_COPY_KEY);
      expect(text?.includes(`"revision":${JSON.stringify(revision)}`)).toBe(true);
    },
    { timeout: 5000 },
  );
}

describe('the stored copy follows the products store', () => {
  beforeEach(useFreshDatabase);

  it('is made after a replacing cache write and read back in key order', async () => {
    await store.cacheProducts([{ ...rice, id: 5 }, rice, soap], true);
    await waitForCopy();
    const { records, storeCopy } = await readFresh();
    expect(storeCopy).toBeNull(); // read from the copy
    expect(records.map((p) => p.id)).toEqual([1, 5, 'local_17']);
    expect(await store.getCachedProducts()).toEqual(records);
  });

  // A record put straight into the products store, with no revision or copy, as data written
  // before copies existed.
  async function putAsAnOlderReleaseDid(record) {
    const db = await initDb();
    await new Promise((resolve) => {
      const transaction = db.transaction(STORES.products, 'readwrite');
      transaction.objectStore(STORES.products).put(record);
      transaction.oncomplete = resolve;
    });
  }

  // The records as the store holds them, read past the copy.
  async function storedRecords() {
    const db = await initDb();
    return new Promise((resolve) => {
      const request = db.transaction(STORES.products).objectStore(STORES.products).getAll();
      request.onsuccess = () => resolve(request.result);
    });
  }

  it.each([
    ['a single save', () => store.saveOfflineProduct({ ...rice, stock: 9 })],
    ['a save of a new product', () => store.saveOfflineProduct({ id: 3, name: 'Salt' })],
    ['a delete', () => store.deleteOfflineProduct(1)],
    ['a delete of an id given as text', () => store.deleteOfflineProduct('2')],
    [
      'a cache write that adds records',
      () =>
        store.cacheProducts([
          { id: 'a-8', name: 'Oil' },
          { id: 0, name: 'Sugar' },
        ]),
    ],
  ])('stays in use after %s, with the edit applied', async (_name, write) => {
    await store.cacheProducts([rice, { id: 2, name: 'Tea', stock: 4 }, soap], true);
    await waitForCopy();
    await write();
    await store.saveOfflineProduct({ id: 2, name: 'Tea', stock: 3 });
    await waitForWrites();

    const expected = await storedRecords();
    const { records, storeCopy } = await readFresh();
    expect(storeCopy).toBeNull(); // the copy and its log, not the records one by one
    expect(records).toEqual(expected);
  });

  it('is made again after more edits than the log keeps', async () => {
    await store.cacheProducts([rice], true);
    await waitForCopy();
    const many = Array.from({ length: MAX_LOGGED_CHANGES + 1 }, (_, i) => ({ id: i + 10 }));
    await store.cacheProducts(many);
    await waitForWrites();

    const first = await readFresh();
    expect(first.storeCopy).not.toBeNull();
    expect(first.records).toHaveLength(MAX_LOGGED_CHANGES + 2);
    expect(await first.storeCopy()).toBe(true);
    expect((await readFresh()).storeCopy).toBeNull();
  });

  it('is not stored when the products changed after the read it was made from', async () => {
    await putAsAnOlderReleaseDid(rice);
    const stale = await readFresh();
    await store.saveOfflineProduct({ ...rice, stock: 2 });

    expect(await stale.storeCopy()).toBe(false);
    const { records } = await readFresh();
    expect(records[0].stock).toBe(2);
  });

  it('is made for a database written before copies existed', async () => {
    await putAsAnOlderReleaseDid(rice);
    const first = await readFresh();
    expect(first.records).toEqual([rice]);
    expect(await first.storeCopy()).toBe(true);
    expect(await settingValue(PRODUCTS_REVISION_KEY)).not.toBeNull();
    expect((await readFresh()).storeCopy).toBeNull();
  });

  it('falls back to the records when the copy text is damaged', async () => {
    await store.cacheProducts([rice], true);
    await waitForCopy();
    const revision = await settingValue(PRODUCTS_REVISION_KEY);
    const text = await settingValue(PRODUCT_LIST_COPY_KEY);
    await store.saveCachedSetting(PRODUCT_LIST_COPY_KEY, `${text.slice(0, 60)}`);
    expect(text.includes(revision)).toBe(true);

    const { records } = await readFresh();
    expect(records).toEqual([rice]);
  });

  it('leaves the previous list and copy when a replacing write fails', async () => {
    await store.cacheProducts([rice], true);
    await waitForCopy();
    await store.cacheProducts([{ id: 2, name: 'Tea' }, { name: 'no id' }], true);
    await waitForWrites();
    const { records, storeCopy } = await readFresh();
    expect(storeCopy).toBeNull();
    expect(records).toEqual([rice]);
  });
});
