// Product images, statuses and the product form of the console's catalogue.

export const PRODUCT_STATUSES = ['Active', 'Blocked', 'Inactive'];

// Block or unblock: only an active product becomes blocked; any other status becomes active.
export const nextProductStatus = (status) => (status === 'Active' ? 'Blocked' : 'Active');

const DEVICE_PATH_PREFIXES = ['/data/', '/storage/emulated', 'file://'];
const USABLE_PREFIXES = ['http://', 'https://', '/uploads/', '/storage/'];
const BASE64_MIN_LENGTH = 301;

// The image a product row refers to (first non-empty of `thumbnail`, `filePath`, `image`) as an
// address an <img> can load, or null. Paths on a handheld device are no use here; a long text
// is Base64 JPEG data; only web addresses and the service's own upload paths are loaded.
export function productImageSource(row) {
  const reference = [row.thumbnail, row.filePath, row.image].find(
    (value) => typeof value === 'string' && value !== '',
  );
  if (!reference) return null;
  if (DEVICE_PATH_PREFIXES.some((prefix) => reference.startsWith(prefix))) return null;
  if (reference.includes('app_flutter')) return null;
  if (reference.startsWith('data:image')) return reference;
  if (reference.length >= BASE64_MIN_LENGTH) return `data:image/jpeg;base64,${reference}`;
  if (USABLE_PREFIXES.some((prefix) => reference.startsWith(prefix))) return reference;
  return null;
}

export const productStock = (row) => Number(row.stock ?? row.stock_quantity ?? 0) || 0;
export const productCost = (row) => row.cost_price ?? row.cost ?? 0;

export function productFormOf(row) {
  return {
    name: row.name ?? '',
    price: String(row.price ?? 0),
    cost_price: String(productCost(row)),
    stock: String(productStock(row)),
    barcode: row.barcode ?? '',
    status: row.status || 'Active',
    sku: row.sku ?? '',
  };
}

// The form as sent: the stock as a number.
export const productBody = (form) => ({ ...form, stock: Number(form.stock) || 0 });

// The edit dialog of a product; prices are in the store's currency.
export function productFormDialog(product, currency) {
  return {
    title: 'Edit Product Information',
    submitLabel: 'Update Product',
    initial: productFormOf(product),
    fields: [
      { name: 'name', label: 'Product Name *', required: true, wide: true },
      {
        name: 'price',
        label: `Selling Price (${currency}) *`,
        type: 'number',
        step: '0.01',
        required: true,
      },
      { name: 'cost_price', label: `Purchase Cost (${currency})`, type: 'number', step: '0.01' },
      { name: 'stock', label: 'Stock Quantity', type: 'number' },
      { name: 'barcode', label: 'Barcode' },
      { name: 'status', label: 'Status', kind: 'select', options: PRODUCT_STATUSES },
    ],
  };
}
