// The whole catalogue as this device knows it, with what a keystroke needs made once: each
// product's search text and the products by id. A search over 100,000 products then takes a few
// milliseconds, so the rows narrow at once while the cloud's answer is on its way.
import { productMatcher, searchTextOf } from '../../core/offline/emulator/productFilter.js';

const idText = (record) => String(record?.id);

// Search texts made per slice when they are prepared ahead of the first keystroke; a slice takes
// a few milliseconds, so keys and paints get their turn in between.
const TEXTS_PER_SLICE = 5000;

// Recent narrowings kept per catalogue: a key typed on narrows the rows of the text typed so far
// instead of the whole catalogue, and a key erased finds the shorter text's rows already made.
const KEPT_NARROWINGS = 16;

const searchTerm = (filters) =>
  String(filters.search ?? '')
    .toLowerCase()
    .trim();
const otherFilters = ({ categoryId, brandId, lowStock }) =>
  JSON.stringify([String(categoryId ?? ''), String(brandId ?? ''), Boolean(lowStock)]);

export function deviceCatalogue(products) {
  const texts = new Array(products.length);
  let made = 0;
  const byId = new Map();
  let mapped = 0;
  const narrowings = []; // { others, term, positions }, the newest last
  const makeTexts = (upTo) => {
    for (; made < upTo; made += 1) texts[made] = searchTextOf(products[made]);
  };
  const mapIds = (upTo) => {
    for (; mapped < upTo; mapped += 1) byId.set(idText(products[mapped]), products[mapped]);
  };
  return {
    products,
    // Every search text; those not prepared yet are made now.
    texts() {
      makeTexts(products.length);
      return texts;
    },
    byId() {
      mapIds(products.length);
      return byId;
    },
    // Makes the next slice of search texts, then of the id map; false once all are made.
    prepareSlice() {
      if (made < products.length) makeTexts(Math.min(products.length, made + TEXTS_PER_SLICE));
      else mapIds(Math.min(products.length, mapped + TEXTS_PER_SLICE));
      return mapped < products.length;
    },
    // The positions of the products that pass `filters`, whose predicate is `matches`. A kept
    // narrowing with the same other filters and a search text inside this one holds every
    // product this one can match, so only its rows are tested.
    positionsOf(filters, matches) {
      const others = otherFilters(filters);
      const term = searchTerm(filters);
      const same = narrowings.find((n) => n.others === others && n.term === term);
      if (same) return same.positions;
      let within = null;
      for (const n of narrowings)
        if (n.others === others && term.includes(n.term))
          if (!within || n.positions.length < within.positions.length) within = n;
      const positions = [];
      const test = (at) => {
        if (matches(products[at], at)) positions.push(at);
      };
      if (within) within.positions.forEach(test);
      else for (let at = 0; at < products.length; at += 1) test(at);
      narrowings.push({ others, term, positions });
      if (narrowings.length > KEPT_NARROWINGS) narrowings.shift();
      return positions;
    },
  };
}

export const EMPTY_CATALOGUE = deviceCatalogue([]);

// Prepares the catalogue's search texts and id map a slice at a time between the page's other
// work, so the first keystroke and the first cloud answer find them made. Answers the function
// that stops it (a newer catalogue).
export function prepareSearchInBackground(catalogue) {
  let timer = null;
  const step = () => {
    timer = catalogue.prepareSlice() ? setTimeout(step, 0) : null;
  };
  timer = setTimeout(step, 0);
  return () => clearTimeout(timer);
}

// The products that pass the filters, in catalogue order.
export function filterOnDevice(catalogue, filters) {
  const matches = productMatcher(filters, searchTextAt(catalogue));
  if (!matches) return catalogue.products;
  return catalogue.positionsOf(filters, matches).map((at) => catalogue.products[at]);
}

function searchTextAt(catalogue) {
  let texts = null;
  return (_product, position) => {
    texts ??= catalogue.texts();
    return texts[position];
  };
}

// Same fields with the same values; small objects (a product's category) compared as JSON.
export function sameRecord(a, b) {
  if (a === b) return true;
  if (!a || !b) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => {
    const x = a[key];
    const y = b[key];
    if (x === y) return true;
    if (x === null || y === null || typeof x !== 'object' || typeof y !== 'object') return false;
    return JSON.stringify(x) === JSON.stringify(y);
  });
}

// What a cloud list changes on this device: `changed`, its records the device does not hold as
// they are (leaving out those with unsent writes, whose device version stands), and, for a
// whole-catalogue list, `dropped`: whether the device holds records the cloud no longer has.
export function cloudChanges(catalogue, cloudList, unsent, wholeCatalogue) {
  const byId = catalogue.byId();
  const waiting = (id) => unsent.kept.has(id) || unsent.deleted.has(id);
  const changed = cloudList.filter((record) => {
    const id = idText(record);
    return !waiting(id) && !sameRecord(byId.get(id), record);
  });
  let dropped = false;
  if (wholeCatalogue) {
    const inCloud = new Set(cloudList.map(idText));
    dropped = catalogue.products.some((p) => !inCloud.has(idText(p)) && !waiting(idText(p)));
  }
  return { changed, dropped };
}

// The catalogue with these records put in place of those with their ids, new ones first.
export function withRecords(catalogue, records) {
  if (records.length === 0) return catalogue;
  const replacing = new Map(records.map((record) => [idText(record), record]));
  const byId = catalogue.byId();
  const added = records.filter((record) => !byId.has(idText(record)));
  const kept = catalogue.products.map((product) => replacing.get(idText(product)) ?? product);
  return deviceCatalogue([...added, ...kept]);
}

export function withoutRecord(catalogue, id) {
  return deviceCatalogue(catalogue.products.filter((product) => idText(product) !== String(id)));
}
