// The product list filters of the local API emulator; they combine.
import { toNumber } from '../normalize.js';

export const LOW_STOCK_LIMIT = 5;

const lower = (value) => String(value ?? '').toLowerCase();

// Predicate for the given filters, or null when no filter is set.
export function productMatcher({ search, categoryId, brandId, lowStock } = {}) {
  const term = lower(search).trim();
  if (!term && !categoryId && !brandId && !lowStock) return null;
  return (product) =>
    (!term ||
      lower(product.name).includes(term) ||
      lower(product.barcode).includes(term) ||
      lower(product.sku).includes(term)) &&
    (!categoryId || String(product.category_id) === String(categoryId)) &&
    (!brandId || String(product.brand_id) === String(brandId)) &&
    (!lowStock || toNumber(product.stock) <= LOW_STOCK_LIMIT);
}
