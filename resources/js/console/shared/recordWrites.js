// The writes of a list page over one collection: save a record from its form (create or edit),
// send a row back with a new status, and delete a row. Each alerts the cloud's reason on failure
// and reloads the list after success.
import { rowWithStatus } from './records.js';

// `texts`: the failure prefixes {save, status, remove}.
export function recordWrites(list, { collectionUrl, recordUrl, texts }) {
  return {
    save: (record, form) =>
      list.writeAndReload({
        request: record
          ? { method: 'put', url: recordUrl(record.id), data: form }
          : { method: 'post', url: collectionUrl, data: form },
        failurePrefix: texts.save,
      }),
    setStatus: (row, status) =>
      list.writeAndReload({
        request: { method: 'put', url: recordUrl(row.id), data: rowWithStatus(row, status) },
        failurePrefix: texts.status,
      }),
    remove: (row, confirmText) =>
      list.writeAndReload({
        confirmText,
        request: { method: 'delete', url: recordUrl(row.id) },
        failurePrefix: texts.remove,
      }),
  };
}
