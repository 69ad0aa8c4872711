import { useMemo, useRef } from 'react';
import { narrowPositions, normalizedTerm, visiblePositions } from './catalogueIndex.js';

const REMEMBERED_TERMS = 64;

// Results for recent search texts over one catalogue and category, so Backspace finds the
// earlier result again instead of walking the whole catalogue.
function resultsFor(previous, catalogue, categoryFilter) {
  if (previous && previous.catalogue === catalogue && previous.categoryFilter === categoryFilter) {
    return previous;
  }
  return { catalogue, categoryFilter, byTerm: new Map(), lastTerm: null };
}

function remember(results, term, positions) {
  results.byTerm.set(term, positions);
  if (results.byTerm.size > REMEMBERED_TERMS) {
    results.byTerm.delete(results.byTerm.keys().next().value);
  }
  results.lastTerm = term;
  return positions;
}

// The visible list for the grid. While the cashier keeps typing, each new text contains the
// previous one, so the previous result is narrowed rather than the catalogue walked again.
export function useVisiblePositions(catalogue, categoryFilter, searchText) {
  const memory = useRef(null);
  return useMemo(() => {
    const results = resultsFor(memory.current, catalogue, categoryFilter);
    memory.current = results;
    const term = normalizedTerm(searchText);
    const known = results.byTerm.get(term);
    if (known) return remember(results, term, known);
    const { lastTerm } = results;
    const positions =
      lastTerm && term.includes(lastTerm)
        ? narrowPositions(catalogue.index, results.byTerm.get(lastTerm), term)
        : visiblePositions(catalogue.products, catalogue.index, categoryFilter, term);
    return remember(results, term, positions);
  }, [catalogue, categoryFilter, searchText]);
}
