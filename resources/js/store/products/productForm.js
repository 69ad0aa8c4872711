// The product form's state: twelve fields, each held as text exactly as typed, and the unit last
// used, which seeds every new form.
import { readLocal, STORAGE_KEYS, writeLocal } from '../../core/offline/localKeys.js';
import { DEFAULT_UNIT } from './standardUnits.js';

export const PRODUCT_FIELDS = [
  'name',
  'category_id',
  'brand_id',
  'sku',
  'barcode',
  'price',
  'cost_price',
  'unit',
  'tax_percent',
  'hsn_code',
  'stock',
  'status',
];

const asText = (value) => (value === undefined || value === null ? '' : String(value));

export function lastUsedUnit() {
  return readLocal(STORAGE_KEYS.lastUsedUnit) || DEFAULT_UNIT;
}

// Remembers the unit of a save attempt, trimmed, unless it is blank.
export function rememberUnit(unit) {
  const trimmed = asText(unit).trim();
  if (trimmed) writeLocal(STORAGE_KEYS.lastUsedUnit, trimmed);
}

export function newProductForm(unit = lastUsedUnit()) {
  const form = Object.fromEntries(PRODUCT_FIELDS.map((field) => [field, '']));
  return { ...form, unit, tax_percent: '0', stock: '0', status: 'Active' };
}

export function productFormOf(product) {
  const form = Object.fromEntries(PRODUCT_FIELDS.map((field) => [field, asText(product[field])]));
  return {
    ...form,
    tax_percent: form.tax_percent || '0',
    unit: form.unit || DEFAULT_UNIT,
    status: form.status || 'Active',
  };
}
