// Rule builder for the delete, put, post and get rules of a cached collection (categories,
// brands, customers), in that order. Each write stores the record and its queued mutation in
// one transaction.
import { idFromText, newLocalId } from '../normalize.js';
import { segmentAfter } from './request.js';
import { queuedWith } from './queue.js';

// The id of a write: the path's id (a number when numeric), else the body's id, else now.
export function idForWrite(request, collection) {
  const pathId = segmentAfter(request.path, collection);
  if (pathId !== null) return idFromText(pathId);
  return request.body.id || newLocalId();
}

export function putRecord(request, collection, save) {
  const record = { ...request.body, id: idForWrite(request, collection) };
  return save(record, queuedWith(request, record.id));
}

export function masterDataRules({ path, collection, singular, remove, save, listAnswer }) {
  const matches = (requestPath) => requestPath.includes(path);
  return [
    {
      matches,
      methods: ['delete'],
      async answer(request) {
        const id = segmentAfter(request.path, collection);
        if (id !== null) await remove(id, queuedWith(request, id, {}));
        return { status: 'success' };
      },
    },
    {
      matches,
      methods: ['put'],
      async answer(request) {
        return { status: 'success', [singular]: await putRecord(request, collection, save) };
      },
    },
    {
      matches,
      methods: ['post'],
      async answer(request) {
        const id = request.body.id || newLocalId();
        const record = await save({ ...request.body, id }, queuedWith(request, id));
        return { status: 'success', [singular]: record };
      },
    },
    { matches, methods: ['get'], answer: listAnswer },
  ];
}
