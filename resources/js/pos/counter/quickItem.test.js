import { describe, expect, it } from 'vitest';
import { initialQuickItemForm, isValidQuickItem, quickItemPayload } from './quickItem.js';

describe('quick item form', () => {
  it.each([
    ['4 or more digits become the barcode', '12345', { name: '', barcode: '12345' }],
    ['fewer digits become the name', '123', { name: '123', barcode: '' }],
    ['text becomes the name, trimmed', '  Ginger Tea ', { name: 'Ginger Tea', barcode: '' }],
    ['digits with letters are a name', '1234a', { name: '1234a', barcode: '' }],
  ])('%s', (_name, term, expected) => {
    expect(initialQuickItemForm(term, {}, 'ALL')).toMatchObject(expected);
  });

  it('starts with stock 1, Pcs, the store tax and the active category', () => {
    expect(initialQuickItemForm('', { vat_percent: 12 }, 7)).toEqual({
      name: '',
      price: '',
      cost_price: '',
      stock: '1',
      unit: 'Pcs',
      tax_percent: '12',
      barcode: '',
      category_id: '7',
    });
    expect(initialQuickItemForm('', {}, 'ALL')).toMatchObject({
      tax_percent: '0',
      category_id: '',
    });
  });

  it.each([
    [{ name: 'Tea', price: '10' }, true],
    [{ name: 'Tea', price: '0' }, true],
    [{ name: '  ', price: '10' }, false],
    [{ name: 'Tea', price: '' }, false],
    [{ name: 'Tea', price: '-1' }, false],
  ])('validity of %o is %s', (form, expected) => {
    expect(isValidQuickItem(form)).toBe(expected);
  });

  it('builds the request body with numbers, defaults and omitted empties', () => {
    const form = {
      name: ' Tea ',
      price: '10.5',
      cost_price: '',
      stock: '-3',
      unit: ' ',
      tax_percent: '',
      barcode: '',
      category_id: '',
    };
    expect(quickItemPayload(form)).toEqual({
      name: 'Tea',
      price: 10.5,
      cost_price: 0,
      stock: 0,
      unit: 'Pcs',
      tax_percent: 0,
      status: 'Active',
    });
    const full = {
      ...form,
      cost_price: '8',
      stock: '12',
      unit: 'Box',
      tax_percent: '5',
      barcode: ' 77 ',
      category_id: '3',
    };
    expect(quickItemPayload(full)).toEqual({
      name: 'Tea',
      price: 10.5,
      cost_price: 8,
      stock: 12,
      barcode: '77',
      unit: 'Box',
      tax_percent: 5,
      category_id: 3,
      status: 'Active',
    });
  });
});
