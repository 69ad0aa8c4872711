// Windowed tile grid: only the rows in view (and a few around them) are in the DOM, so a
// catalogue of 100,000 products scrolls and filters as fast as one of 50.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import ProductTile from './ProductTile.jsx';
import { useGridColumns } from './useGridColumns.js';

export const ROW_HEIGHT = 132;
const GAP = 10;
const OVERSCAN_ROWS = 3;

export function visibleRowRange(scrollTop, viewHeight, rowCount) {
  const stride = ROW_HEIGHT + GAP;
  const first = Math.max(0, Math.floor(scrollTop / stride) - OVERSCAN_ROWS);
  const last = Math.min(rowCount - 1, Math.ceil((scrollTop + viewHeight) / stride) + OVERSCAN_ROWS);
  return { first, last };
}

// scrollTop that brings the given row fully into view, or the current one when it already is.
export function scrollTopForRow(row, scrollTop, viewHeight) {
  const stride = ROW_HEIGHT + GAP;
  const top = row * stride;
  if (top < scrollTop) return top;
  if (top + ROW_HEIGHT > scrollTop + viewHeight) return top + ROW_HEIGHT - viewHeight;
  return scrollTop;
}

function useViewHeight(ref) {
  const [height, setHeight] = useState(600);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(() => setHeight(element.clientHeight || 600));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return height;
}

export default function CatalogueGrid({
  products,
  positions,
  highlightIndex,
  currency,
  onHover,
  onPick,
}) {
  const scrollRef = useRef(null);
  const [scrollTop, setScrollTop] = useState(0);
  const viewHeight = useViewHeight(scrollRef);
  const columns = useGridColumns();
  const rowCount = Math.ceil(positions.length / columns);

  useEffect(() => {
    const element = scrollRef.current;
    if (!element) return;
    const target = scrollTopForRow(
      Math.floor(highlightIndex / columns),
      element.scrollTop,
      viewHeight,
    );
    if (target !== element.scrollTop) element.scrollTop = target;
  }, [highlightIndex, columns, viewHeight]);

  const { first, last } = visibleRowRange(scrollTop, viewHeight, rowCount);
  const rows = [];
  for (let row = first; row <= last; row += 1) {
    const cells = [];
    for (let column = 0; column < columns; column += 1) {
      const visibleIndex = row * columns + column;
      if (visibleIndex >= positions.length) break;
      const position = positions[visibleIndex];
      cells.push(
        <ProductTile
          key={position}
          product={products[position]}
          position={visibleIndex}
          highlighted={visibleIndex === highlightIndex}
          currency={currency}
          onHover={onHover}
          onPick={onPick}
        />,
      );
    }
    rows.push(
      <div
        key={row}
        className="absolute left-0 right-0 grid"
        style={{
          top: row * (ROW_HEIGHT + GAP),
          height: ROW_HEIGHT,
          gap: GAP,
          gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`,
        }}
      >
        {cells}
      </div>,
    );
  }

  return (
    <div
      ref={scrollRef}
      data-testid="catalogue-grid"
      onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
      className="relative min-h-0 flex-1 overflow-y-auto pr-1"
    >
      <div
        className="relative"
        style={{ height: Math.max(0, rowCount * (ROW_HEIGHT + GAP) - GAP) }}
      >
        {rows}
      </div>
    </div>
  );
}
