import { useMemo, useRef } from 'react';
import { narrowPositions, normalizedTerm, visiblePositions } from './catalogueIndex.js';

// The visible list for the grid. While the cashier keeps typing, each new text contains the
// previous one, so the previous result is narrowed rather than the catalogue walked again.
export function useVisiblePositions(catalogue, categoryFilter, searchText) {
  const last = useRef(null);
  return useMemo(() => {
    const term = normalizedTerm(searchText);
    const previous = last.current;
    const narrows =
      previous &&
      previous.catalogue === catalogue &&
      previous.categoryFilter === categoryFilter &&
      previous.term !== '' &&
      term.includes(previous.term);
    const positions = narrows
      ? narrowPositions(catalogue.index, previous.positions, term)
      : visiblePositions(catalogue.products, catalogue.index, categoryFilter, term);
    last.current = { catalogue, categoryFilter, term, positions };
    return positions;
  }, [catalogue, categoryFilter, searchText]);
}
