import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { catalogueOf } from './useCatalogue.js';
import { visiblePositions } from './catalogueIndex.js';
import { useVisiblePositions } from './useVisiblePositions.js';

const catalogue = catalogueOf([
  { id: 1, name: 'Rice Flour', barcode: 'R1', sku: 'RF', category_id: 1 },
  { id: 2, name: 'Basmati Rice', barcode: '8901', sku: 'BR', category_id: 2 },
  { id: 3, name: 'Ricotta', barcode: '8902', sku: 'RC', category_id: 1 },
  { id: 4, name: 'Soap', barcode: '8903', sku: 'SP', category_id: 2 },
]);

describe('visible list while typing', () => {
  it('matches a full walk for every step of typing, deleting and switching category', () => {
    const steps = [
      ['ALL', 'r'],
      ['ALL', 'ri'],
      ['ALL', 'ric'],
      ['ALL', 'rice'],
      ['ALL', 'ric'],
      ['ALL', 'ri'],
      ['ALL', 'rico'],
      [1, 'rico'],
      [1, 'ri'],
      [2, ''],
      ['ALL', '890'],
    ];
    const { result, rerender } = renderHook(
      ({ category, text }) => useVisiblePositions(catalogue, category, text),
      {
        initialProps: { category: 'ALL', text: '' },
      },
    );
    for (const [category, text] of steps) {
      rerender({ category, text });
      expect(result.current).toEqual(
        visiblePositions(catalogue.products, catalogue.index, category, text),
      );
    }
  });
});
