import { describe, expect, it } from 'vitest';
import { API, pathWithId, recordOfPath } from './apiPaths.js';

describe('API paths', () => {
  it('encodes ids into the paths they name', () => {
    expect(API.product('local 1/2')).toBe('/v1/vendor/products/local%201%2F2');
    expect(API.collectDue(42)).toBe('/v1/vendor/customers/42/collect-due');
    expect(API.productStock('7')).toBe('/v1/vendor/products/7/stock');
  });

  it.each([
    ['/v1/vendor/products', { collection: 'products', id: null, rest: '' }],
    ['/v1/vendor/products/17/stock', { collection: 'products', id: '17', rest: '/stock' }],
    ['/v1/vendor/customers/local_5/collect-due?x=1', { collection: 'customers', id: 'local_5' }],
    ['/v1/vendor/brands/a%20b', { collection: 'brands', id: 'a b' }],
    ['/v1/vendor/transactions', null],
    ['/v1/superadmin/products/3', null],
    [undefined, null],
  ])('%s names %j', (path, expected) => {
    const record = recordOfPath(path);
    if (expected === null) expect(record).toBeNull();
    else expect(record).toMatchObject(expected);
  });

  it.each([
    ['/v1/vendor/products/1767000000001', 55, '/v1/vendor/products/55'],
    ['/v1/vendor/products/1767000000001/stock', 55, '/v1/vendor/products/55/stock'],
    ['/v1/vendor/customers/local_5/collect-due', 'c 9', '/v1/vendor/customers/c%209/collect-due'],
    ['/v1/vendor/products', 55, '/v1/vendor/products'],
    ['/v1/vendor/settings', 55, '/v1/vendor/settings'],
  ])('%s with id %j is %s', (path, id, expected) => {
    expect(pathWithId(path, id)).toBe(expected);
  });
});
