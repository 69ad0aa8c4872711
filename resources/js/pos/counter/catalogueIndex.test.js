import { describe, expect, it } from 'vitest';
import {
  buildCatalogueIndex,
  deferredCatalogueIndex,
  lookupPosition,
  moveHighlight,
  narrowPositions,
  searchSubmitTarget,
  visiblePositions,
} from './catalogueIndex.js';

const products = [
  { id: 11, name: 'Basmati Rice 5kg', barcode: '8901000000011', sku: 'RICE-5', category_id: 1 },
  { id: 12, name: 'Lux Soap', barcode: 'AbC123', sku: 'soap-lux', category_id: 2 },
  { id: '13', name: 'Toor Dal', barcode: ' 8901000000013 ', sku: null, category_id: '1' },
  { id: 14, name: 'Rice Flour', barcode: null, sku: 'ABC123', category_id: 1 },
  { id: 15, name: 'Duplicate', barcode: '8901000000011', sku: 'DUP', category_id: 2 },
];
const index = buildCatalogueIndex(products);

describe.each([
  ['built at once', () => index],
  ['built on first use', () => deferredCatalogueIndex(products)],
])('lookup by code, index %s', (_kind, makeIndex) => {
  it.each([
    ['exact barcode', '8901000000011', 0],
    ['barcode with surrounding spaces in the code', '  8901000000011 ', 0],
    ['stored barcode is trimmed', '8901000000013', 2],
    ['barcode is case-sensitive; the SKU of another product matches instead', 'abc123', 3],
    ['barcode in its own case wins by list order', 'AbC123', 1],
    ['SKU ignores case', 'rice-5', 0],
    ['SKU in upper case', 'SOAP-LUX', 1],
    ['numeric id as text', '14', 3],
    ['text id', '13', 2],
    ['number id written with a leading zero is not that id', '014', -1],
    ['number id written as a decimal is not that id', '14.0', -1],
    ['first in list order among duplicates', '8901000000011', 0],
    ['unknown code', '999', -1],
    ['empty code', '   ', -1],
  ])('%s', (_name, code, expected) => {
    expect(lookupPosition(makeIndex(), code)).toBe(expected);
  });
});

describe('index built on first use', () => {
  it('reads the catalogue once, at the first lookup', () => {
    let nameReads = 0;
    const tracked = products.map((product) => ({ ...product }));
    Object.defineProperty(tracked[0], 'name', {
      enumerable: true,
      get() {
        nameReads += 1;
        return 'Basmati Rice 5kg';
      },
    });
    const deferred = deferredCatalogueIndex(tracked);
    expect(nameReads).toBe(0);
    expect(lookupPosition(deferred, 'rice-5')).toBe(0);
    expect(visiblePositions(tracked, deferred, 'ALL', 'basmati')).toEqual([0]);
    expect(nameReads).toBe(1);
  });
});

describe('visible list', () => {
  it.each([
    ['everything', 'ALL', '', [0, 1, 2, 3, 4]],
    ['name, lower-cased and trimmed', 'ALL', '  RICE ', [0, 3]],
    ['barcode as stored', 'ALL', '0013', [2]],
    ['barcode is not lower-cased', 'ALL', 'abc1', [3]],
    ['sku ignoring case', 'ALL', 'SOAP-', [1]],
    ['category compares value and type', 1, '', [0, 3]],
    ['text category id', '1', '', [2]],
    ['category and search together', 1, 'flour', [3]],
    ['no match', 'ALL', 'zzz', []],
  ])('%s', (_name, category, search, expected) => {
    expect(visiblePositions(products, index, category, search)).toEqual(expected);
  });
});

describe('search bar submit', () => {
  const all = visiblePositions(products, index, 'ALL', 'rice');
  it.each([
    ['a code wins over the highlighted tile', 'RICE-5', [3], 0, products[0]],
    ['the highlighted tile of the visible list', 'rice', all, 1, products[3]],
    ['the only visible product when nothing is highlighted there', 'flour', [3], 4, products[3]],
    ['nothing when no code and no product match', 'zzz', [], 0, null],
    ['nothing for blank text', '  ', all, 0, null],
  ])('%s', (_name, text, positions, highlight, expected) => {
    expect(searchSubmitTarget(products, index, positions, highlight, text)).toBe(expected);
  });
});

describe('arrow keys', () => {
  it.each([
    ['ArrowDown', 0, 3, 1],
    ['ArrowRight', 2, 3, 2],
    ['ArrowUp', 0, 3, 0],
    ['ArrowLeft', 2, 3, 1],
    ['Enter', 1, 3, null],
  ])('%s from %i of %i', (key, from, count, expected) => {
    expect(moveHighlight(key, from, count)).toBe(expected);
  });
});

describe('narrowing while typing on', () => {
  it.each([
    ['ri', 'ric'],
    ['a', 'abc1'],
    ['8901', '89010000000'],
    ['soap', 'soap-lux'],
  ])('narrowing the result for %j gives the full result for %j', (shorter, longer) => {
    const previous = visiblePositions(products, index, 'ALL', shorter);
    expect(narrowPositions(index, previous, longer)).toEqual(
      visiblePositions(products, index, 'ALL', longer),
    );
  });
});
