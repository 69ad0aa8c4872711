import { beforeEach, describe, expect, it } from 'vitest';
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

describe('the stored copy follows the products store', () => {
  beforeEach(useFreshDatabase);

  it('is written with a replacing cache write and read back in key order', async () => {
    await store.cacheProducts([{ ...rice, id: 5 }, rice, soap], true);
    await waitForWrites();
    const { records, storeCopy } = await readFresh();
    expect(storeCopy).toBeNull(); // read from the copy
    expect(records.map((p) => p.id)).toEqual([1, 5, 'local_17']);
    expect(await store.getCachedProducts()).toEqual(records);
  });

  it.each([
    ['a single save', () => store.saveOfflineProduct({ ...rice, stock: 9 })],
    ['a delete', () => store.deleteOfflineProduct(1)],
    ['a cache write that adds records', () => store.cacheProducts([{ id: 8, name: 'Salt' }])],
  ])('is set aside by %s, and made again on the next read', async (_name, write) => {
    await store.cacheProducts([rice, { id: 2, name: 'Tea', stock: 4 }], true);
    await waitForWrites();
    await write();
    await waitForWrites();

    const first = await readFresh();
    expect(first.storeCopy).not.toBeNull(); // the records were read one by one
    const byRecords = first.records;
    expect(await first.storeCopy()).toBe(true);

    const second = await readFresh();
    expect(second.storeCopy).toBeNull();
    expect(second.records).toEqual(byRecords);
  });

  it('is not stored when the products changed after the read it was made from', async () => {
    await store.cacheProducts([rice], true);
    await waitForWrites();
    await store.saveOfflineProduct({ ...rice, stock: 3 });
    const stale = await readFresh();
    await store.saveOfflineProduct({ ...rice, stock: 2 });

    expect(await stale.storeCopy()).toBe(false);
    const { records } = await readFresh();
    expect(records[0].stock).toBe(2);
  });

  it('is made for a database written before copies existed', async () => {
    const db = await initDb();
    await new Promise((resolve) => {
      const transaction = db.transaction(STORES.products, 'readwrite');
      transaction.objectStore(STORES.products).put(rice);
      transaction.oncomplete = resolve;
    });
    const first = await readFresh();
    expect(first.records).toEqual([rice]);
    expect(await first.storeCopy()).toBe(true);
    expect(await settingValue(PRODUCTS_REVISION_KEY)).not.toBeNull();
    expect((await readFresh()).storeCopy).toBeNull();
  });

  it('falls back to the records when the copy text is damaged', async () => {
    await store.cacheProducts([rice], true);
    await waitForWrites();
    const revision = await settingValue(PRODUCTS_REVISION_KEY);
    const text = await settingValue(PRODUCT_LIST_COPY_KEY);
    await store.saveCachedSetting(PRODUCT_LIST_COPY_KEY, `${text.slice(0, 60)}`);
    expect(text.includes(revision)).toBe(true);

    const { records } = await readFresh();
    expect(records).toEqual([rice]);
  });

  it('leaves the previous list and copy when a replacing write fails', async () => {
    await store.cacheProducts([rice], true);
    await waitForWrites();
    await store.cacheProducts([{ id: 2, name: 'Tea' }, { name: 'no id' }], true);
    await waitForWrites();
    const { records, storeCopy } = await readFresh();
    expect(storeCopy).toBeNull();
    expect(records).toEqual([rice]);
  });
});
