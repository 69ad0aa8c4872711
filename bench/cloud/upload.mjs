// Uploads N offline orders to vesk-cloud in batches of at most 200 (the cloud's cap), one batch
// after another as a terminal sends them, and prints the time and what the cloud answered.
//   node upload.mjs <api base> <token> <count> <round label>
import { offlineOrders } from './offline_batch.mjs';

const [api, token, countText, label] = process.argv.slice(2);
const count = Number(countText || 5000);
const batchSize = 200;
const orders = offlineOrders(count);
let synced = 0;
let created = 0;
let failed = 0;
const start = performance.now();
for (let i = 0; i < orders.length; i += batchSize) {
  const res = await fetch(`${api}/vendor/pos/sync-offline`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
    body: JSON.stringify({ orders: orders.slice(i, i + batchSize) }),
  });
  const answer = await res.json();
  if (res.status !== 200) throw new Error(`upload answered ${res.status}: ${answer.message}`);
  synced += answer.synced.length;
  created += answer.created;
  failed += answer.failed.length;
}
const seconds = (performance.now() - start) / 1000;
console.log(
  `sync-offline ${label} (${count} orders in batches of ${batchSize}): ${seconds.toFixed(2)} s, ` +
    `${synced} synced, ${created} new, ${failed} failed (target < 5 s)`,
);
