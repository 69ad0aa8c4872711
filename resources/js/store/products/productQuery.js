// The product list's filters and the request they make.
import { API } from '../../core/api/apiPaths.js';

export const NO_FILTERS = Object.freeze({
  search: '',
  categoryId: '',
  brandId: '',
  lowStock: false,
});

export function hasFilters(filters) {
  return Boolean(
    filters.search.trim() || filters.categoryId || filters.brandId || filters.lowStock,
  );
}

// The query keys, each only when set, in this order: search, category_id, brand_id, low_stock.
export function productQuery({ search, categoryId, brandId, lowStock }) {
  const query = new URLSearchParams();
  if (search.trim()) query.set('search', search.trim());
  if (categoryId) query.set('category_id', categoryId);
  if (brandId) query.set('brand_id', brandId);
  if (lowStock) query.set('low_stock', '1');
  return query.toString();
}

export function productListUrl(filters) {
  const query = productQuery(filters);
  return query ? `${API.products}?${query}` : API.products;
}
