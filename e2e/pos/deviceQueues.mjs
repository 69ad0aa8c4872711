// What the page still has queued on the device, read from IndexedDB as the page keeps it: per
// queue the number of records, or with `splitRefused` [waiting, refused] (which reads every
// record, so large queues should ask for it only once).
export const QUEUE_NAMES = ['pending_mutations', 'offline_orders', 'offline_due_payments'];

export function deviceQueues(page, { splitRefused = false } = {}) {
  return page.evaluate(
    ({ names, split }) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('vesk_store_cache');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const transaction = open.result.transaction(names);
          const counts = {};
          for (const name of names) {
            const store = transaction.objectStore(name);
            if (!split) {
              store.count().onsuccess = (event) => (counts[name] = event.target.result);
              continue;
            }
            store.getAll().onsuccess = (event) => {
              const refused = event.target.result.filter((record) => record.refused).length;
              counts[name] = [event.target.result.length - refused, refused];
            };
          }
          transaction.oncomplete = () => {
            open.result.close();
            resolve(counts);
          };
        };
      }),
    { names: QUEUE_NAMES, split: splitRefused },
  );
}
