// Product rules: stock update, delete, update, create and the filtered list. Creates and updates
// are checked as the cloud checks them, so a product the cloud would refuse (a barcode another
// product has, a negative price) is refused on the device too instead of waiting in the queue.
import { API } from '../../api/apiPaths.js';
import { isTotalOffline } from '../../api/operatingMode.js';
import { getAuthUser } from '../localKeys.js';
import {
  deleteOfflineProduct,
  findCachedProducts,
  findCachedRecord,
  getCachedProducts,
  saveOfflineProduct,
} from '../masterData.js';
import { isEmpty, newLocalId, toNumber } from '../normalize.js';
import { STORES } from '../schema.js';
import { putRecord } from './masterDataRules.js';
import { queuedWith, queueWrite } from './queue.js';
import { segmentAfter } from './request.js';
import { productMatcher } from './productFilter.js';

const PATH = API.products;
const TEXT_LIMIT = 255;
const MAX_AMOUNT = 1e12;
// Number fields, each with its largest value and how the cloud words a value out of range.
const NUMBER_FIELDS = [
  ['price', MAX_AMOUNT, 'must be an amount from 0 to 1e12.'],
  ['cost_price', MAX_AMOUNT, 'must be an amount from 0 to 1e12.'],
  ['tax_percent', 100, 'must be a number from 0 to 100.'],
  ['stock', MAX_AMOUNT, 'must be a number from 0 to 1e12.'],
];
const CODE_FIELDS = ['sku', 'barcode', 'hsn_code', 'unit', 'status'];
export const DELETE_NOT_ALLOWED_MESSAGE = "Only the store's administrator may do this.";

function randomBarcode() {
  return String(100000000000 + Math.floor(Math.random() * 900000000000));
}

const text = (value) => (isEmpty(value) ? '' : String(value).trim());

// Body of a product created on the device, with trimmed texts, numbers, defaults and a barcode.
export function normalizeNewProduct(body) {
  const sku = text(body.sku);
  const barcode = !text(body.barcode) && !sku ? randomBarcode() : text(body.barcode);
  const stock = parseInt(body.stock, 10);
  return {
    ...body,
    name: text(body.name),
    sku,
    barcode,
    price: toNumber(body.price),
    cost_price: toNumber(body.cost_price),
    tax_percent: toNumber(body.tax_percent),
    stock: Number.isNaN(stock) ? 0 : stock,
    unit: text(body.unit) || 'Pcs',
    status: body.status || 'Active',
  };
}

// The cloud's refusal of an invalid write: its first error as the message.
function invalid(errors) {
  const [first] = Object.values(errors);
  return { status: 'error', message: first[0], errors };
}

// Field errors of a create (`id` null) or an update of product `id`; fields an update leaves out
// keep their stored values and are not checked.
async function productErrors(body, id) {
  const errors = {};
  const add = (field, message) => (errors[field] ??= []).push(message);
  if (id === null || 'name' in body) {
    const name = text(body.name);
    if (!name) add('name', 'The name field is required.');
    else if (name.length > TEXT_LIMIT)
      add('name', `The name may not be longer than ${TEXT_LIMIT} characters.`);
  }
  for (const field of CODE_FIELDS)
    if (text(body[field]).length > TEXT_LIMIT) add(field, 'This field is too long.');
  if (id === null && text(body.price) === '') add('price', 'The price field is required.');
  for (const [field, highest, wording] of NUMBER_FIELDS) {
    if (text(body[field]) === '') continue;
    const value = Number(text(body[field]));
    if (!Number.isFinite(value) || value < 0 || value > highest)
      add(field, `The ${field} ${wording}`);
  }
  const barcode = text(body.barcode);
  if (barcode) {
    const [holder] = await findCachedProducts(
      (product) => text(product.barcode) === barcode && String(product.id) !== String(id),
    );
    if (holder) add('barcode', `The barcode ${barcode} is already used by "${holder.name}".`);
  }
  return Object.keys(errors).length ? errors : null;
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

// Only an Admin deletes products, as in the cloud; the total-offline operator owns the terminal
// and its work never reaches the cloud.
function mayDelete() {
  return isTotalOffline() || getAuthUser()?.rank === 'Admin';
}

async function deleteProduct(request) {
  if (!mayDelete()) return { status: 'error', message: DELETE_NOT_ALLOWED_MESSAGE };
  const id = segmentAfter(request.path, 'products');
  if (id !== null) await deleteOfflineProduct(id, queuedWith(request, id, {}));
  return { status: 'success', message: 'Product deleted successfully' };
}

async function updateProduct(request) {
  const id = segmentAfter(request.path, 'products');
  const errors = await productErrors(request.body, id);
  if (errors) return invalid(errors);
  return { status: 'success', product: await putRecord(request, 'products', saveOfflineProduct) };
}

// The queued write carries the body as it came, so a replay under the same client reference is
// the same request the cloud may already have applied, and is answered with its first answer.
async function createProduct(request) {
  const errors = await productErrors(request.body, null);
  if (errors) return invalid(errors);
  const normalized = normalizeNewProduct(request.body);
  const id = request.body.id || newLocalId();
  const product = await saveOfflineProduct({ ...normalized, id }, queuedWith(request, id));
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
  { matches: (path) => path.includes(PATH), methods: ['put'], answer: updateProduct },
  { matches: (path) => path.includes(PATH), methods: ['post'], answer: createProduct },
  { matches: (path) => path.includes(PATH), methods: ['get'], answer: listProducts },
];
