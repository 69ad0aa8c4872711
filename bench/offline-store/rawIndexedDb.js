// The peer: the same records written and read with bare IndexedDB calls in a database of the
// same shape, to tell the store module's own cost from the engine's.
const DB_NAME = 'bench_raw_products';
const INDEXES = ['barcode', 'name', 'category_id', 'brand_id'];

function open() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB_NAME, 1);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore('products', { keyPath: 'id' });
      for (const field of INDEXES) store.createIndex(field, field, { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

export async function rawWriteAndRead(products) {
  const db = await open();
  const writeStart = performance.now();
  await new Promise((resolve, reject) => {
    const transaction = db.transaction('products', 'readwrite');
    const store = transaction.objectStore('products');
    store.clear();
    for (const product of products) store.put(product);
    transaction.oncomplete = resolve;
    transaction.onerror = () => reject(transaction.error);
  });
  const writeMs = performance.now() - writeStart;
  const readStart = performance.now();
  const read = await new Promise((resolve, reject) => {
    const request = db.transaction('products').objectStore('products').getAll();
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const readMs = performance.now() - readStart;
  db.close();
  return { writeMs, readMs, read: read.length };
}
