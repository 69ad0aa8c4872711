// Catalogue index, built once per catalogue load: exact-code lookup through maps and
// pre-lower-cased search keys, so neither a scan nor a keystroke walks the raw records.

const asText = (value) => (value === null || value === undefined ? null : String(value));

function keepFirst(map, key, position) {
  if (key !== null) map.set(key, position);
}

// The texts a search looks in, joined by a character no one can type, so one `includes`
// tests all three: the name and SKU lower-cased, the barcode as stored.
const SEPARATOR = '\u0000';

function searchHaystack(name, barcode, sku) {
  return `${String(name ?? '').toLowerCase()}${SEPARATOR}${barcode ?? ''}${SEPARATOR}${sku === null ? '' : sku.toLowerCase()}`;
}

// One pass over the catalogue, from the end: each map ends up holding, for every code, the
// first position that has it.
export function buildCatalogueIndex(products) {
  const count = products.length;
  const index = {
    byBarcode: new Map(),
    bySku: new Map(),
    byId: new Map(),
    haystacks: new Array(count),
  };
  for (let position = count - 1; position >= 0; position -= 1) {
    const product = products[position];
    const barcode = asText(product.barcode);
    const sku = asText(product.sku);
    keepFirst(index.byBarcode, barcode === null ? null : barcode.trim(), position);
    keepFirst(index.bySku, sku === null ? null : sku.toLowerCase(), position);
    // Number ids stay numbers as keys (cheaper to hash than fresh strings); see lookupPosition.
    keepFirst(index.byId, product.id ?? null, position);
    index.haystacks[position] = searchHaystack(product.name, barcode, sku);
  }
  return index;
}

// The index of `products`, built the first time one of its parts is read, or by `build()`.
export function deferredCatalogueIndex(products) {
  let built = null;
  const build = () => {
    built ??= buildCatalogueIndex(products);
    return built;
  };
  return {
    build,
    get byBarcode() {
      return build().byBarcode;
    },
    get bySku() {
      return build().bySku;
    },
    get byId() {
      return build().byId;
    },
    get haystacks() {
      return build().haystacks;
    },
  };
}

// Position of the first product whose barcode equals the code exactly, whose SKU equals it
// ignoring case, or whose id written as text equals it; -1 when none does.
export function lookupPosition(index, rawCode) {
  const code = String(rawCode ?? '').trim();
  if (!code) return -1;
  const asNumber = Number(code);
  const candidates = [
    index.byBarcode.get(code),
    index.bySku.get(code.toLowerCase()),
    index.byId.get(code),
    // A number id matches when the code is exactly that number written as text.
    String(asNumber) === code ? index.byId.get(asNumber) : undefined,
  ].filter((position) => position !== undefined);
  return candidates.length ? Math.min(...candidates) : -1;
}

export function normalizedTerm(searchText) {
  return String(searchText ?? '')
    .toLowerCase()
    .trim();
}

// Positions of the products that pass the category filter and the search text, in list order.
export function visiblePositions(products, index, categoryFilter, searchText) {
  const term = normalizedTerm(searchText);
  const all = categoryFilter === 'ALL';
  const haystacks = term ? index.haystacks : null;
  const positions = [];
  for (let i = 0; i < products.length; i += 1) {
    if (!all && products[i].category_id !== categoryFilter) continue;
    if (term && !haystacks[i].includes(term)) continue;
    positions.push(i);
  }
  return positions;
}

// Positions among `positions` that still match a longer search text: whatever contains the
// longer text contains the shorter one, so typing on narrows the last result instead of
// walking the whole catalogue again.
export function narrowPositions(index, positions, searchText) {
  const term = normalizedTerm(searchText);
  const { haystacks } = index;
  return positions.filter((position) => haystacks[position].includes(term));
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
