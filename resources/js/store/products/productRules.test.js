// The page's pure rules: the list query, the unit catalogue, the form's start values and the
// unit remembered between forms.
import { beforeEach, describe, expect, it } from 'vitest';
import { lastUsedUnit, newProductForm, productFormOf, rememberUnit } from './productForm.js';
import { NO_FILTERS, productListUrl } from './productQuery.js';
import {
  isStandardUnit,
  standardUnitGroups,
  standardUnits,
  standardUnitValue,
} from './standardUnits.js';

describe('list query', () => {
  it.each([
    [{}, '/v1/vendor/products'],
    [{ search: 'mouse' }, '/v1/vendor/products?search=mouse'],
    [{ search: '  mouse ' }, '/v1/vendor/products?search=mouse'],
    [{ search: '   ' }, '/v1/vendor/products'],
    [
      { search: 'mouse', categoryId: '4', lowStock: true },
      '/v1/vendor/products?search=mouse&category_id=4&low_stock=1',
    ],
    [
      { lowStock: true, brandId: '9', categoryId: '4', search: 'a&b' },
      '/v1/vendor/products?search=a%26b&category_id=4&brand_id=9&low_stock=1',
    ],
    [{ search: 'চাল' }, '/v1/vendor/products?search=%E0%A6%9A%E0%A6%BE%E0%A6%B2'],
  ])('%j requests %s', (filters, url) => {
    expect(productListUrl({ ...NO_FILTERS, ...filters })).toBe(url);
  });
});

describe('standard units', () => {
  it('has the five groups in order, with 43 units', () => {
    expect(standardUnitGroups.map((g) => [g.label, g.units.length])).toEqual([
      ['Pieces & Count (গণনা)', 14],
      ['Weight & Mass (ওজন)', 7],
      ['Volume & Liquid (তরল ও আয়তন)', 6],
      ['Length & Area (দৈর্ঘ্য ও ক্ষেত্রফল)', 8],
      ['Bags & Packaging (বস্তা ও পাত্র)', 8],
    ]);
    expect(standardUnits[0]).toEqual({ value: 'Pcs', label: 'Pcs - Pieces (পিস)' });
    expect(standardUnits.at(-1)).toEqual({ value: 'Tube', label: 'Tube - Paste Tube (টিউব)' });
    expect(new Set(standardUnits.map((u) => u.value.toLowerCase())).size).toBe(43);
  });

  it.each([
    ['Pcs', 'Pcs'],
    ['kg', 'Kg'],
    ['SQ FT', 'Sq Ft'],
    ['বস্তা', null],
    [' Jar ', null],
    ['', null],
  ])('%j is the standard unit %j', (text, value) => {
    expect(standardUnitValue(text)).toBe(value);
    expect(isStandardUnit(text)).toBe(value !== null);
  });
});

describe('product form', () => {
  beforeEach(() => localStorage.clear());

  it('starts a new form empty but for unit, tax, stock and status', () => {
    expect(newProductForm()).toEqual({
      name: '',
      category_id: '',
      brand_id: '',
      sku: '',
      barcode: '',
      price: '',
      cost_price: '',
      unit: 'Pcs',
      tax_percent: '0',
      hsn_code: '',
      stock: '0',
      status: 'Active',
    });
  });

  it('starts an edit form from the product, as text, with defaults for what it lacks', () => {
    const form = productFormOf({
      id: 7,
      name: 'Tea',
      price: 12.5,
      stock: 0,
      category_id: 3,
      brand_id: null,
      cost_price: 10,
      category: { id: 3, name: 'Drinks' },
    });
    expect(form).toEqual({
      name: 'Tea',
      category_id: '3',
      brand_id: '',
      sku: '',
      barcode: '',
      price: '12.5',
      cost_price: '10',
      unit: 'Pcs',
      tax_percent: '0',
      hsn_code: '',
      stock: '0',
      status: 'Active',
    });
  });

  it.each([
    ['Box', 'Box'],
    ['  Jar ', 'Jar'],
    ['বস্তা', 'বস্তা'],
    ['   ', 'Ltr'],
    ['', 'Ltr'],
  ])('a save with the unit %j leaves %j for the next form', (unit, next) => {
    rememberUnit('Ltr');
    rememberUnit(unit);
    expect(lastUsedUnit()).toBe(next);
    expect(newProductForm().unit).toBe(next);
  });
});
