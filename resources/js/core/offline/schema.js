// Schema of the browser-side database and its upgrade step.

export const DB_NAME = 'vesk_store_cache';
export const DB_VERSION = 4;

export const STORES = Object.freeze({
  products: 'products',
  categories: 'categories',
  brands: 'brands',
  customers: 'customers',
  offlineOrders: 'offline_orders',
  settings: 'settings',
  offlineDuePayments: 'offline_due_payments',
  pendingMutations: 'pending_mutations',
  idMap: 'id_map',
  syncNotices: 'sync_notices',
});

const STORE_DEFINITIONS = [
  { name: STORES.products, keyPath: 'id', indexes: ['barcode', 'name', 'category_id', 'brand_id'] },
  { name: STORES.categories, keyPath: 'id', indexes: [] },
  { name: STORES.brands, keyPath: 'id', indexes: [] },
  { name: STORES.customers, keyPath: 'id', indexes: ['phone', 'name'] },
  { name: STORES.offlineOrders, keyPath: 'offline_id', indexes: [] },
  { name: STORES.settings, keyPath: 'key', indexes: [] },
  { name: STORES.offlineDuePayments, keyPath: 'id', indexes: [] },
  { name: STORES.pendingMutations, keyPath: 'id', indexes: [] },
  // Device id -> cloud id of records created on this device, keyed "<collection>:<device id>".
  { name: STORES.idMap, keyPath: 'key', indexes: [] },
  // Facts about sent work that a person should see (a sale the cloud stored under another number).
  { name: STORES.syncNotices, keyPath: 'id', indexes: [] },
];

// Records that releases before version 3 seeded as demo data; the upgrade removes them.
export const DEMO_PRODUCT_BARCODES = [
  '890100000001',
  '890100000002',
  '890100000003',
  '890100000004',
];
export const DEMO_CUSTOMER_EMAILS = ['walkin@demo.vesk.local', 'customer@demo.vesk.local'];

function createMissingStores(db) {
  for (const { name, keyPath, indexes } of STORE_DEFINITIONS) {
    if (db.objectStoreNames.contains(name)) continue;
    const store = db.createObjectStore(name, { keyPath });
    for (const field of indexes) store.createIndex(field, field, { unique: false });
  }
}

function deleteWhere(store, isDemo) {
  const request = store.openCursor();
  request.onsuccess = () => {
    const cursor = request.result;
    if (!cursor) return;
    if (isDemo(cursor.value)) cursor.delete();
    cursor.continue();
  };
  request.onerror = (event) => event.preventDefault();
}

function removeDemoRecords(transaction) {
  try {
    deleteWhere(transaction.objectStore(STORES.products), (product) =>
      DEMO_PRODUCT_BARCODES.includes(String(product?.barcode)),
    );
    deleteWhere(transaction.objectStore(STORES.customers), (customer) =>
      DEMO_CUSTOMER_EMAILS.includes(customer?.email),
    );
  } catch {
    // The clean-up is best effort; a failure must not stop the database from opening.
  }
}

// Runs inside the version-change transaction whenever the stored version is below DB_VERSION.
export function upgradeDatabase(db, transaction) {
  createMissingStores(db);
  removeDemoRecords(transaction);
}
