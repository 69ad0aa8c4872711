// Asks vesk-cloud for the store dashboard N times over keep-alive connections and prints the
// median, 95th percentile and worst answer time against the 20 ms target, beside the same figures
// for the session check (GET /auth/me), which pays the same token check and no figures: the
// difference is what the dashboard's queries cost.
//   node dashboard_latency.mjs <api base> <token> <requests>
const [api, token, countText] = process.argv.slice(2);
const count = Number(countText || 200);
const headers = { Authorization: `Bearer ${token}`, Accept: 'application/json' };

async function timed(path) {
  const start = performance.now();
  const res = await fetch(`${api}${path}`, { headers });
  const answer = await res.json();
  const ms = performance.now() - start;
  if (res.status !== 200) throw new Error(`${path} answered ${res.status}: ${answer.message}`);
  return { ms, answer };
}

const times = { dashboard: [], me: [] };
let metrics;
for (let i = 0; i < count; i += 1) {
  const dashboard = await timed('/vendor/dashboard');
  times.dashboard.push(dashboard.ms);
  metrics = dashboard.answer.metrics;
  times.me.push((await timed('/auth/me')).ms);
}

function summary(list) {
  list.sort((a, b) => a - b);
  const at = (share) => list[Math.min(list.length - 1, Math.floor(share * list.length))];
  return `median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, worst ${list.at(-1).toFixed(2)} ms`;
}
console.log(
  `dashboard with ${metrics.total_orders} orders (${count} requests): ` +
    `${summary(times.dashboard)} (target < 20 ms)`,
);
console.log(`session check for comparison: ${summary(times.me)}`);
