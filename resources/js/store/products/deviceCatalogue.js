// The whole catalogue as this device knows it, with what a keystroke needs made once: each
// product's search text and the products by id. A search over 100,000 products then takes a few
// milliseconds, so the rows narrow at once while the cloud's answer is on its way.
import { productMatcher, searchTextOf } from '../../core/offline/emulator/productFilter.js';

const idText = (record) => String(record?.id);

// Search texts made per slice when they are prepared ahead of the first keystroke; a slice takes
// a few milliseconds, so keys and paints get their turn in between.
const TEXTS_PER_SLICE = 5000;

export function deviceCatalogue(products) {
  const texts = new Array(products.length);
  let made = 0;
  let byId = null;
  const makeTexts = (upTo) => {
    for (; made < upTo; made += 1) texts[made] = searchTextOf(products[made]);
  };
  return {
    products,
    // Every search text; those not prepared yet are made now.
    texts() {
      makeTexts(products.length);
      return texts;
    },
    // Makes the next slice of search texts; false once all are made.
    prepareSlice() {
      makeTexts(Math.min(products.length, made + TEXTS_PER_SLICE));
      return made < products.length;
    },
    byId() {
      byId ??= new Map(products.map((product) => [idText(product), product]));
      return byId;
    },
  };
}

export const EMPTY_CATALOGUE = deviceCatalogue([]);

// Prepares the catalogue's search texts a slice at a time between the page's other work, so the
// first keystroke finds them made. Answers the function that stops it (a newer catalogue).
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
  return matches ? catalogue.products.filter(matches) : catalogue.products;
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
