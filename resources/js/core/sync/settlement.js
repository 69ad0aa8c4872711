// Takes the writes the cloud confirmed off the device queues in batches, one transaction for up
// to SETTLE_BATCH writes or for what a short wait gathered, instead of a durable transaction per
// write: a long queue drains without a disk flush per write. Until its batch is written a
// confirmed write stays queued; should the page die before that, the next run sends it again
// under the same reference and the cloud answers with its first answer, applying nothing twice.
// The run settles what is gathered before it ends (`flush`).
export const SETTLE_BATCH = 200;
export const SETTLE_WAIT_MS = 250;

const nothing = () => ({ mutationIds: [], paymentIds: [], idMappings: [] });

export function createSettlement(store, { batch = SETTLE_BATCH, waitMs = SETTLE_WAIT_MS } = {}) {
  let gathered = nothing();
  let size = 0;
  let timer = null;
  let written = Promise.resolve();

  function flush() {
    clearTimeout(timer);
    timer = null;
    if (size > 0) {
      const work = gathered;
      gathered = nothing();
      size = 0;
      written = written.then(() =>
        store.settleSentWork(work).catch((error) => {
          console.error('Sent work could not be taken off the queue:', error);
        }),
      );
    }
    return written;
  }

  function add(list, entry) {
    list.push(entry);
    size += 1;
    if (size >= batch) flush();
    else timer ??= setTimeout(flush, waitMs);
  }

  return {
    // A pending mutation the cloud took; `created` ({collection, localId, cloudId}) when it made
    // a record.
    mutation(id, created = null) {
      if (created) gathered.idMappings.push(created);
      add(gathered.mutationIds, id);
    },
    payment(id) {
      add(gathered.paymentIds, id);
    },
    flush,
  };
}
