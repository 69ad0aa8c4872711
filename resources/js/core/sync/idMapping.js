// Ids of records made on this device, as the cloud knows them. A queued create names its
// record with the device's id (`localId`); once the cloud created it, its id is kept, and every
// later queued write (paths such as /v1/vendor/products/<id>, body fields `id`, `product_id`,
// `customer_id`, `category_id`, `brand_id`, sale lines) is sent with the cloud's id.
import { ID_COLLECTIONS, pathWithId, recordOfPath } from '../api/apiPaths.js';

const COLLECTION_OF_FIELD = Object.fromEntries(
  Object.entries(ID_COLLECTIONS).map(([collection, field]) => [field, collection]),
);

const isId = (value) => value !== undefined && value !== null && value !== '';

export const referenceKey = (collection, id) => `${collection}:${String(id)}`;

// The record a queued create makes, {collection, localId}, or null for any other write.
export function createdRecord(mutation) {
  const record = recordOfPath(mutation?.url);
  if (mutation?.method !== 'post' || !record || record.id !== null) return null;
  if (!isId(mutation.localId)) return null;
  return { collection: record.collection, localId: mutation.localId };
}

// Every record a body names: [collection, id] pairs; `ownCollection` is the collection of the
// path, whose records the body's `id` names.
function bodyReferences(body, ownCollection) {
  if (!body || typeof body !== 'object') return [];
  const found = [];
  for (const [field, collection] of Object.entries(COLLECTION_OF_FIELD)) {
    if (isId(body[field])) found.push([collection, body[field]]);
  }
  if (ownCollection && isId(body.id)) found.push([ownCollection, body.id]);
  if (Array.isArray(body.items)) {
    for (const line of body.items) {
      if (isId(line?.product_id)) found.push(['products', line.product_id]);
    }
  }
  return found;
}

function mapBody(body, lookup, ownCollection) {
  if (!body || typeof body !== 'object') return body;
  const mapped = { ...body };
  const cloudId = (collection, id) => lookup(collection, id) ?? id;
  for (const [field, collection] of Object.entries(COLLECTION_OF_FIELD)) {
    if (isId(mapped[field])) mapped[field] = cloudId(collection, mapped[field]);
  }
  if (ownCollection && isId(mapped.id)) mapped.id = cloudId(ownCollection, mapped.id);
  if (Array.isArray(mapped.items)) {
    mapped.items = mapped.items.map((line) =>
      isId(line?.product_id) ? { ...line, product_id: cloudId('products', line.product_id) } : line,
    );
  }
  return mapped;
}

// The records a queued mutation names, as reference keys (its own create excluded).
export function mutationReferences(mutation) {
  const record = recordOfPath(mutation.url);
  const found = bodyReferences(mutation.data, record?.collection);
  if (record?.id !== null && record?.id !== undefined) found.push([record.collection, record.id]);
  const own = createdRecord(mutation);
  return found
    .map(([collection, id]) => referenceKey(collection, id))
    .filter((key) => !own || key !== referenceKey(own.collection, own.localId));
}

// The request of a queued mutation with the cloud's ids.
export function mappedMutation(mutation, lookup) {
  const record = recordOfPath(mutation.url);
  const pathId = record?.id;
  const url =
    pathId !== null && pathId !== undefined && lookup(record.collection, pathId) !== undefined
      ? pathWithId(mutation.url, lookup(record.collection, pathId))
      : mutation.url;
  return { method: mutation.method, url, data: mapBody(mutation.data, lookup, record?.collection) };
}

export function orderReferences(order) {
  return bodyReferences(order).map(([collection, id]) => referenceKey(collection, id));
}

export function mappedOrder(order, lookup) {
  return mapBody(order, lookup, null);
}

export function mappedCustomerId(customerId, lookup) {
  return lookup('customers', customerId) ?? customerId;
}

// The cloud's id of the record a create made, read from the cloud's answer
// ({product: {...}}, {customer: {...}}, ...); undefined when the answer names none.
export function cloudIdFromAnswer(collection, body) {
  const singular = {
    products: 'product',
    categories: 'category',
    brands: 'brand',
    customers: 'customer',
  };
  const id = body?.[singular[collection]]?.id;
  return isId(id) ? id : undefined;
}
