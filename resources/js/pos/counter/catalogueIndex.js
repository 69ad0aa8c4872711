// Catalogue index, built once per catalogue load: exact-code lookup through maps and
// pre-lower-cased search keys, so neither a scan nor a keystroke walks the raw records.

function firstPositions(products, keyOf) {
  const map = new Map();
  products.forEach((product, position) => {
    const key = keyOf(product);
    if (key !== null && !map.has(key)) map.set(key, position);
  });
  return map;
}

const text = (value) => (value === null || value === undefined ? null : String(value));

export function buildCatalogueIndex(products) {
  return {
    byBarcode: firstPositions(products, (p) =>
      text(p.barcode) === null ? null : text(p.barcode).trim(),
    ),
    bySku: firstPositions(products, (p) =>
      text(p.sku) === null ? null : text(p.sku).toLowerCase(),
    ),
    byId: firstPositions(products, (p) => text(p.id)),
    searchKeys: products.map((p) => ({
      name: String(p.name ?? '').toLowerCase(),
      barcode: String(p.barcode ?? ''),
      sku: String(p.sku ?? '').toLowerCase(),
    })),
  };
}

// Position of the first product whose barcode equals the code exactly, whose SKU equals it
// ignoring case, or whose id written as text equals it; -1 when none does.
export function lookupPosition(index, rawCode) {
  const code = String(rawCode ?? '').trim();
  if (!code) return -1;
  const candidates = [
    index.byBarcode.get(code),
    index.bySku.get(code.toLowerCase()),
    index.byId.get(code),
  ].filter((position) => position !== undefined);
  return candidates.length ? Math.min(...candidates) : -1;
}

export function normalizedTerm(searchText) {
  return String(searchText ?? '')
    .toLowerCase()
    .trim();
}

function matchesTerm(keys, term) {
  return keys.name.includes(term) || keys.barcode.includes(term) || keys.sku.includes(term);
}

// Positions of the products that pass the category filter and the search text, in list order.
export function visiblePositions(products, index, categoryFilter, searchText) {
  const term = normalizedTerm(searchText);
  const all = categoryFilter === 'ALL';
  const positions = [];
  for (let i = 0; i < products.length; i += 1) {
    if (!all && products[i].category_id !== categoryFilter) continue;
    if (term && !matchesTerm(index.searchKeys[i], term)) continue;
    positions.push(i);
  }
  return positions;
}

// Positions among `positions` that still match a longer search text: whatever contains the
// longer text contains the shorter one, so typing on narrows the last result instead of
// walking the whole catalogue again.
export function narrowPositions(index, positions, searchText) {
  const term = normalizedTerm(searchText);
  return positions.filter((position) => matchesTerm(index.searchKeys[position], term));
}

// The product that Enter in the search bar adds: the one with that code, else the highlighted
// tile, else the only visible tile; null when none.
export function searchSubmitTarget(products, index, positions, highlightIndex, searchText) {
  const code = String(searchText ?? '').trim();
  if (!code) return null;
  const found = lookupPosition(index, code);
  if (found !== -1) return products[found];
  if (positions[highlightIndex] !== undefined) return products[positions[highlightIndex]];
  if (positions.length === 1) return products[positions[0]];
  return null;
}

export function moveHighlight(key, highlightIndex, visibleCount) {
  if (key === 'ArrowDown' || key === 'ArrowRight')
    return Math.min(visibleCount - 1, highlightIndex + 1);
  if (key === 'ArrowUp' || key === 'ArrowLeft') return Math.max(0, highlightIndex - 1);
  return null;
}
