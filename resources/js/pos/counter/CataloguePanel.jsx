// Left panel of the counter: search bar, category bar and the product tiles. It owns the
// search text and highlight, so typing re-renders this panel only, never the bill.
import { memo, useCallback, useDeferredValue, useImperativeHandle, useRef, useState } from 'react';
import { Keyboard, PackagePlus } from 'lucide-react';
import SearchBar from './SearchBar.jsx';
import CategoryBar from './CategoryBar.jsx';
import CatalogueGrid from './CatalogueGrid.jsx';
import { moveHighlight, searchSubmitTarget, visiblePositions } from './catalogueIndex.js';
import { useVisiblePositions } from './useVisiblePositions.js';

function NoProducts({ searchText, quickAddEnabled, onQuickAdd }) {
  const term = searchText.trim();
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 text-center text-slate-500">
      <p className="font-medium">No products match your search.</p>
      {quickAddEnabled ? (
        <button
          type="button"
          onClick={() => onQuickAdd(searchText)}
          className="rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-700"
        >
          {term ? `Add "${term}" to Stock & Cart` : 'Add New Item to Stock & Cart'}
        </button>
      ) : (
        <p className="text-sm">Press F2 to search or add a new item in Products Catalog.</p>
      )}
    </div>
  );
}

function CataloguePanel({
  ref,
  catalogue,
  categories,
  currency,
  quickAddEnabled,
  onAdd,
  onQuickAdd,
  onShowShortcuts,
}) {
  const { products, index } = catalogue;
  const [searchText, setSearchText] = useState('');
  const [categoryFilter, setCategoryFilter] = useState('ALL');
  const [highlightIndex, setHighlightIndex] = useState(0);
  const inputRef = useRef(null);

  // The search bar shows each key at once; the tiles follow at a lower priority, so a large
  // catalogue never holds a keystroke back.
  const gridText = useDeferredValue(searchText);
  const positions = useVisiblePositions(catalogue, categoryFilter, gridText);
  const currentPositions = () =>
    gridText === searchText
      ? positions
      : visiblePositions(products, index, categoryFilter, searchText);

  const clearSearch = useCallback(() => {
    setSearchText('');
    setHighlightIndex(0);
  }, []);

  useImperativeHandle(
    ref,
    () => ({
      focusSearch() {
        inputRef.current?.focus();
        inputRef.current?.select();
      },
      searchText: () => searchText,
      categoryFilter: () => categoryFilter,
      clearSearch,
    }),
    [searchText, categoryFilter, clearSearch],
  );

  const onChange = (text) => {
    setSearchText(text);
    setHighlightIndex(0);
  };

  const onSubmit = () => {
    const product = searchSubmitTarget(
      products,
      index,
      currentPositions(),
      highlightIndex,
      searchText,
    );
    if (!product) return;
    onAdd(product);
    clearSearch();
  };

  const onArrow = (key) => {
    const next = moveHighlight(key, highlightIndex, currentPositions().length);
    if (next === null) return false;
    setHighlightIndex(next);
    return true;
  };

  const onPick = useCallback(
    (visibleIndex) => {
      setHighlightIndex(visibleIndex);
      onAdd(products[positions[visibleIndex]]);
    },
    [onAdd, products, positions],
  );

  return (
    <section className="flex min-h-0 flex-1 flex-col gap-3" aria-label="Catalogue">
      <div className="flex gap-2">
        <div className="flex-1">
          <SearchBar
            inputRef={inputRef}
            value={searchText}
            onChange={onChange}
            onSubmit={onSubmit}
            onArrow={onArrow}
          />
        </div>
        {quickAddEnabled && (
          <button
            type="button"
            title="Add a new item directly to stock and cart"
            onClick={() => onQuickAdd(searchText)}
            className="flex items-center gap-1.5 rounded-lg bg-emerald-600 px-3 text-sm font-semibold text-white hover:bg-emerald-700"
          >
            <PackagePlus className="h-4 w-4" aria-hidden="true" /> Quick Item
          </button>
        )}
        <button
          type="button"
          title="Keyboard Shortcuts Cheat Sheet"
          onClick={onShowShortcuts}
          className="flex items-center gap-1.5 rounded-lg border border-slate-300 bg-white px-3 text-sm font-semibold text-slate-700 hover:bg-slate-50"
        >
          <Keyboard className="h-4 w-4" aria-hidden="true" /> Shortcuts [F1]
        </button>
      </div>
      <CategoryBar
        categories={categories}
        productCount={products.length}
        value={categoryFilter}
        onChange={(id) => {
          setCategoryFilter(id);
          setHighlightIndex(0);
        }}
      />
      {positions.length === 0 ? (
        <NoProducts
          searchText={searchText}
          quickAddEnabled={quickAddEnabled}
          onQuickAdd={onQuickAdd}
        />
      ) : (
        <CatalogueGrid
          products={products}
          positions={positions}
          highlightIndex={highlightIndex}
          currency={currency}
          onHover={setHighlightIndex}
          onPick={onPick}
        />
      )}
    </section>
  );
}

export default memo(CataloguePanel);
