// Product rules: stock update, delete, update, create and the filtered list.
import { API } from '../../api/apiPaths.js';
import {
  deleteOfflineProduct,
  findCachedProducts,
  findCachedRecord,
  getCachedProducts,
  saveOfflineProduct,
} from '../masterData.js';
import { newLocalId, toNumber } from '../normalize.js';
import { STORES } from '../schema.js';
import { putRecord } from './masterDataRules.js';
import { queuedWith, queueWrite } from './queue.js';
import { segmentAfter } from './request.js';
import { productMatcher } from './productFilter.js';

const PATH = API.products;
function randomBarcode() {
  return String(100000000000 + Math.floor(Math.random() * 900000000000));
}

// Body of a product created on the device, with numbers, defaults and a barcode.
export function normalizeNewProduct(body) {
  const barcode = !body.barcode && !body.sku ? randomBarcode() : body.barcode || '';
  const stock = parseInt(body.stock, 10);
  return {
    ...body,
    barcode,
    price: toNumber(body.price),
    cost_price: toNumber(body.cost_price),
    tax_percent: toNumber(body.tax_percent),
    stock: Number.isNaN(stock) ? 0 : stock,
    unit: body.unit || 'Pcs',
    status: body.status || 'Active',
  };
}

// The stock is set on the cached product, when there is one, together with the queued write;
// the write is queued whether or not the product is cached.
async function updateStock(request) {
  const id = segmentAfter(request.path, 'products');
  const cached = id === null ? null : await findCachedRecord(STORES.products, id);
  let product;
  if (cached) {
    product = await saveOfflineProduct(
      { ...cached, stock: toNumber(request.body.stock) },
      queuedWith(request, id),
    );
  } else {
    await queueWrite(request, id);
  }
  return { status: 'success', product, message: 'Product stock updated' };
}

async function deleteProduct(request) {
  const id = segmentAfter(request.path, 'products');
  if (id !== null) await deleteOfflineProduct(id, queuedWith(request, id, {}));
  return { status: 'success', message: 'Product deleted successfully' };
}

async function createProduct(request) {
  const normalized = normalizeNewProduct(request.body);
  const id = request.body.id || newLocalId();
  const product = await saveOfflineProduct(
    { ...normalized, id },
    queuedWith(request, id, normalized),
  );
  return { status: 'success', product };
}

async function listProducts(request) {
  const filters = {
    search: request.query('search'),
    categoryId: request.query('category_id'),
    brandId: request.query('brand_id'),
    lowStock: request.query('low_stock'),
  };
  const matches = productMatcher(filters);
  const products = matches ? await findCachedProducts(matches) : await getCachedProducts();
  return { status: 'success', products };
}

export const productRules = [
  {
    matches: (path) => path.includes(PATH) && path.includes('/stock'),
    methods: ['patch'],
    answer: updateStock,
  },
  { matches: (path) => path.includes(PATH), methods: ['delete'], answer: deleteProduct },
  {
    matches: (path) => path.includes(PATH),
    methods: ['put'],
    answer: async (request) => ({
      status: 'success',
      product: await putRecord(request, 'products', saveOfflineProduct),
    }),
  },
  { matches: (path) => path.includes(PATH), methods: ['post'], answer: createProduct },
  { matches: (path) => path.includes(PATH), methods: ['get'], answer: listProducts },
];
