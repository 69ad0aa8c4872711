// Saving and deleting one record of the catalogue (a product, a category, a brand): through the
// cloud, else kept on this device and queued, never reported as saved when it was not. A refusal
// of the cloud comes back with the cloud's message and nothing is kept.
//
// `kind`: {path, recordPath(id), answerKey, saveOffline, deleteOffline, messages}, the messages
// being {created, updated, createdLocally, updatedLocally}.
import { isTotalOffline, shouldRouteOffline } from '../../core/api/operatingMode.js';
import { sendOrQueue } from '../../core/api/sendOrQueue.js';

function messageFor(messages, editing, keptLocally) {
  if (editing) return keptLocally ? messages.updatedLocally : messages.updated;
  return keptLocally ? messages.createdLocally : messages.created;
}

// {ok: true, record, message, keptLocally} or {ok: false, message}. `keptLocally`: the cloud
// could not be reached, so the record was kept on this device and queued. While the terminal
// works offline the device is expected to answer, and the save is an ordinary success.
export async function saveRecord(kind, fields, editing = null) {
  const workingOffline = shouldRouteOffline();
  const result = await sendOrQueue(
    editing
      ? { method: 'put', url: kind.recordPath(editing.id), data: fields }
      : { method: 'post', url: kind.path, data: fields },
  );
  if (!result.ok) return { ok: false, message: result.message };
  const answered = result.data?.[kind.answerKey];
  const record = editing
    ? { ...editing, ...fields, ...answered }
    : (answered ?? { ...fields, id: Date.now() });
  // The device store already holds what the device answered; the cloud's record is mirrored.
  if (!result.offline) await kind.saveOffline(record).catch(() => {});
  const keptLocally = result.offline && !workingOffline;
  return {
    ok: true,
    record,
    message: messageFor(kind.messages, editing, keptLocally),
    keptLocally,
  };
}

// {ok: true, pending, data} or {ok: false, message}. `pending`: the delete waits in this
// device's queue and the cloud still has the record until the queue is sent (a total-offline
// terminal sends nothing, so its deletes are done at once).
export async function deleteRecord(kind, record) {
  const result = await sendOrQueue({ method: 'delete', url: kind.recordPath(record.id) });
  if (!result.ok) return { ok: false, message: result.message };
  if (!result.offline) await kind.deleteOffline(record.id);
  return { ok: true, pending: result.offline && !isTotalOffline(), data: result.data };
}
