import { describe, expect, it } from 'vitest';
import {
  attachByName,
  attachByPhone,
  customerSuggestions,
  findCustomerById,
} from './customerAttachment.js';

const customers = [
  { id: 1, name: 'Asha Verma', phone: '9876500001', total_due: 40 },
  { id: 2, name: 'Ravi Kumar', phone: '9876500002', total_due: 0 },
  { id: 'local_17', name: 'Meera', phone: '9000000003', total_due: 0 },
  ...Array.from({ length: 8 }, (_, i) => ({
    id: 10 + i,
    name: `Shop ${i}`,
    phone: `81000000${i}`,
  })),
];

describe('suggestions', () => {
  it.each([
    ['phone fragment', '98765', [1, 2]],
    ['name ignoring case', 'ASHA', [1]],
    ['at most six', '8100', [10, 11, 12, 13, 14, 15]],
    ['blank text', '   ', []],
  ])('%s', (_name, typed, ids) => {
    expect(customerSuggestions(customers, typed).map((c) => c.id)).toEqual(ids);
  });
});

describe('typing the phone', () => {
  it('attaches the customer whose phone is exactly the text, with its name', () => {
    const result = attachByPhone(customers, ' 9876500002 ', null, '');
    expect(result.customer.id).toBe(2);
    expect(result.customerName).toBe('Ravi Kumar');
  });

  it.each([
    [
      'a walk-in with the typed name',
      null,
      'Sunil',
      { id: undefined, name: 'Sunil', phone: '555', total_due: 0 },
    ],
    [
      '"Walk-in Customer" without a name',
      null,
      '',
      { id: undefined, name: 'Walk-in Customer', phone: '555', total_due: 0 },
    ],
    [
      'keeps a local_ id',
      { id: 'local_17' },
      'M',
      { id: 'local_17', name: 'M', phone: '555', total_due: 0 },
    ],
    [
      'drops a cloud id',
      { id: 1, total_due: 40 },
      'A',
      { id: undefined, name: 'A', phone: '555', total_due: 0 },
    ],
  ])('otherwise makes %s', (_name, previous, name, expected) => {
    const result = attachByPhone(customers, '555', previous, name);
    expect(result.customer).toEqual(expected);
    expect(result.customerName).toBeUndefined();
  });

  it('detaches and closes suggestions when emptied', () => {
    expect(attachByPhone(customers, '  ', customers[0], 'x')).toEqual({
      customer: null,
      suggestions: [],
    });
  });
});

describe('typing the name', () => {
  it.each([
    [
      'keeps the previous id, phone and due',
      customers[0],
      '',
      'Asha V',
      { id: 1, name: 'Asha V', phone: '9876500001', total_due: 40 },
    ],
    [
      'prefers the phone input',
      customers[0],
      '111',
      'A',
      { id: 1, name: 'A', phone: '111', total_due: 40 },
    ],
    [
      'walk-in without anything',
      null,
      '',
      '',
      { id: undefined, name: 'Walk-in Customer', phone: '', total_due: 0 },
    ],
  ])('%s', (_name, previous, phone, typed, expected) => {
    expect(attachByName(typed, previous, phone)).toEqual(expected);
  });
});

describe('directory choice', () => {
  it('finds a customer whose id is a number from the option text', () => {
    expect(findCustomerById(customers, '2')).toBe(customers[1]);
    expect(findCustomerById(customers, 'local_17')).toBe(customers[2]);
    expect(findCustomerById(customers, '')).toBeNull();
  });
});
