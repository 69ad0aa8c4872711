// Narrowing on the device must give the cloud's answer (the case table both sides read), and a
// cloud list must change on the device only what it changes.
import { describe, expect, it } from 'vitest';
import cases from '../../../../tests/cases/products.json';
import { cloudChanges, deviceCatalogue, filterOnDevice, withRecords } from './deviceCatalogue.js';
import { NO_UNSENT, withUnsent } from './unsentChanges.js';

const idOf = (list, name) => list.indexOf(name) + 1;
const fixture = cases.products.map(({ category, brand, ...fields }, i) => ({
  ...fields,
  id: i + 1,
  stock: Number(fields.stock),
  category_id: category ? idOf(cases.categories, category) : '',
  brand_id: brand ? idOf(cases.brands, brand) : '',
}));

describe('narrowing on the device', () => {
  const catalogue = deviceCatalogue(fixture);
  it.each(cases.lists.map((c) => [c.why, c]))('%s', (_why, { filters, names }) => {
    const shown = filterOnDevice(catalogue, {
      search: filters.search,
      categoryId: filters.category && String(idOf(cases.categories, filters.category)),
      brandId: filters.brand && String(idOf(cases.brands, filters.brand)),
      lowStock: Boolean(filters.low_stock),
    });
    expect(shown.map((p) => p.name)).toEqual(names);
  });
});

describe('narrowing key by key', () => {
  // Each step is narrowed from what the steps before it kept; it must show what a catalogue
  // without that memory shows for the same filters.
  const steps = [
    { search: 'm' },
    { search: 'mo' },
    { search: 'MOU' },
    { search: 'mou', categoryId: '1' },
    { search: 'mouse pad', categoryId: '1' },
    { search: 'mou' },
    { search: 'ouse' },
    { search: ' o ' },
    { search: 'o', lowStock: true },
    { search: '' },
    { search: 'ma' },
    { search: 'a' },
    { search: '50 kg' },
  ];
  it('shows at every step what a fresh catalogue shows', () => {
    const catalogue = deviceCatalogue(fixture);
    for (const filters of steps) {
      const expected = filterOnDevice(deviceCatalogue(fixture), filters).map((p) => p.name);
      expect([filters, filterOnDevice(catalogue, filters).map((p) => p.name)]).toEqual([
        filters,
        expected,
      ]);
    }
  });
});

const tea = { id: 1, name: 'Tea', price: 10, category: { id: 2, name: 'Drinks' } };
const jam = { id: 2, name: 'Jam', price: 5, category: null };
const unsent = (kept = [], deleted = []) => ({ kept: new Set(kept), deleted: new Set(deleted) });

describe('cloud lists on the device', () => {
  it.each([
    ['the same list', [tea, jam], NO_UNSENT, true, [], false],
    ['a changed price', [{ ...tea, price: 11 }, jam], NO_UNSENT, true, [1], false],
    [
      'a changed category object',
      [{ ...tea, category: { id: 3, name: 'Hot' } }],
      NO_UNSENT,
      false,
      [1],
      false,
    ],
    ['a record new to the device', [tea, jam, { id: 3, name: 'Oil' }], NO_UNSENT, true, [3], false],
    ['a record gone from the whole catalogue', [tea], NO_UNSENT, true, [], true],
    ['a record gone from a filtered list', [tea], NO_UNSENT, false, [], false],
    ['a record whose change waits', [{ ...tea, price: 11 }], unsent(['1']), false, [], false],
    ['a record whose delete waits, gone', [jam], unsent([], ['1']), true, [], false],
  ])('%s', (_name, cloudList, waiting, whole, changedIds, dropped) => {
    const result = cloudChanges(deviceCatalogue([tea, jam]), cloudList, waiting, whole);
    expect(result.changed.map((p) => p.id)).toEqual(changedIds);
    expect(result.dropped).toBe(dropped);
  });

  it('puts changed records in their place and new ones first', () => {
    const oil = { id: 3, name: 'Oil' };
    const next = withRecords(deviceCatalogue([tea, jam]), [{ ...jam, price: 6 }, oil]);
    expect(next.products).toEqual([oil, tea, { ...jam, price: 6 }]);
    expect(next.byId().get('3')).toBe(oil);
  });

  it.each([
    ['nothing waits', NO_UNSENT, [], null, ['Tea', 'Jam']],
    [
      'a product made here',
      unsent(['local_9']),
      [{ id: 'local_9', name: 'Oil' }],
      null,
      ['Oil', 'Tea', 'Jam'],
    ],
    ['a product changed here', unsent(['2']), [{ ...jam, name: 'Jam 2' }], null, ['Tea', 'Jam 2']],
    [
      'a product changed here out of the filter',
      unsent(['2']),
      [{ ...jam, name: 'Honey' }],
      (p) => p.name.startsWith('J') || p.name === 'Tea',
      ['Tea'],
    ],
    ['a product deleted here stays listed', unsent([], ['2']), [], null, ['Tea', 'Jam']],
  ])('the cloud list beside what waits: %s', (_name, waiting, deviceRecords, matches, names) => {
    const shown = withUnsent([tea, jam], waiting, deviceRecords, matches);
    expect(shown.map((p) => p.name)).toEqual(names);
  });
});
