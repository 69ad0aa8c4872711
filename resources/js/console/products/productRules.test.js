import { describe, expect, it } from 'vitest';
import { productBody, productFormOf, productImageSource } from './productRules.js';

const base64 = 'A'.repeat(301);

describe('product image', () => {
  it.each([
    ['nothing', {}, null],
    ['a 301-character text as JPEG data', { image: base64 }, `data:image/jpeg;base64,${base64}`],
    ['a 300-character text', { image: 'A'.repeat(300) }, null],
    [
      'a data address as it is',
      { image: 'data:image/png;base64,xyz' },
      'data:image/png;base64,xyz',
    ],
    ['a handheld path under /storage/emulated', { image: '/storage/emulated/0/a.jpg' }, null],
    ['a long handheld path', { filePath: `/data/user/0/${base64}` }, null],
    ['a file address', { image: 'file:///sdcard/a.jpg' }, null],
    ['a Flutter app path', { image: '/x/app_flutter/a.jpg' }, null],
    ['a web address', { image: 'https://cdn.example.com/a.jpg' }, 'https://cdn.example.com/a.jpg'],
    ['an upload path', { image: '/uploads/a.jpg' }, '/uploads/a.jpg'],
    ['a storage path', { image: '/storage/products/a.jpg' }, '/storage/products/a.jpg'],
    ['a script address', { image: 'javascript:alert(1)' }, null],
    ['a bare file name', { image: 'a.jpg' }, null],
    [
      'the thumbnail before the image',
      { thumbnail: '/uploads/t.jpg', image: '/uploads/i.jpg' },
      '/uploads/t.jpg',
    ],
    ['an empty thumbnail skipped', { thumbnail: '', filePath: '/uploads/f.jpg' }, '/uploads/f.jpg'],
  ])('%s', (_name, row, source) => expect(productImageSource(row)).toBe(source));
});

describe('product form', () => {
  it('pre-fills from the row and sends the stock as a number', () => {
    const form = productFormOf({ name: 'Tea', cost: 7, stock_quantity: 3, sku: 'T-1' });
    expect(form).toEqual({
      name: 'Tea',
      price: '0',
      cost_price: '7',
      stock: '3',
      barcode: '',
      status: 'Active',
      sku: 'T-1',
    });
    expect(productBody({ ...form, stock: '12' }).stock).toBe(12);
  });
});
