// The product list filters, with the cloud's meaning: the search text in the name, barcode or SKU
// ignoring case, category and brand compared as text, low stock at 5 or less. They combine.
import { toNumber } from '../normalize.js';

export const LOW_STOCK_LIMIT = 5;

const lower = (value) => String(value ?? '').toLowerCase();

// The texts a search looks in, lower-cased and joined by a character nobody types, so one
// `includes` tests all three. A list page keeps them to search a large catalogue quickly.
export function searchTextOf(product) {
  return `${lower(product.name)}\u0000${lower(product.barcode)}\u0000${lower(product.sku)}`;
}

export function isLowStock(product) {
  return toNumber(product?.stock) <= LOW_STOCK_LIMIT;
}

// Predicate (product, position) for the given filters, or null when no filter is set.
// `searchText(product, position)` gives a product's search text; by default it is made anew.
export function productMatcher({ search, categoryId, brandId, lowStock } = {}, searchText) {
  const term = lower(search).trim();
  if (!term && !categoryId && !brandId && !lowStock) return null;
  const textOf = searchText ?? searchTextOf;
  return (product, position) =>
    (!term || textOf(product, position).includes(term)) &&
    (!categoryId || String(product.category_id) === String(categoryId)) &&
    (!brandId || String(product.brand_id) === String(brandId)) &&
    (!lowStock || isLowStock(product));
}
