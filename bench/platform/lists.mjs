// Times the console's list calls and the business summary against a running vesk-cloud.
//   node bench/platform/lists.mjs <api base> <operator e-mail> <password>
const [api, email, password] = process.argv.slice(2);
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 40);

async function signIn() {
  const response = await fetch(`${api}/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password }),
  });
  const body = await response.json();
  if (!body.token) throw new Error(`sign-in failed: ${JSON.stringify(body)}`);
  return body.token;
}

function p95(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.95) - 1)];
}

// Each round asks for another page and search, so no answer is a repeat of the last.
async function time(token, path, paramsOf) {
  const times = [];
  let total = 0;
  for (let round = 0; round < ROUNDS; round += 1) {
    const query = new URLSearchParams(paramsOf(round)).toString();
    const started = performance.now();
    const response = await fetch(`${api}${path}?${query}`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    const body = await response.json();
    times.push(performance.now() - started);
    if (response.status !== 200) throw new Error(`${path}?${query}: ${response.status}`);
    total = body.total ?? total;
  }
  return { p95: p95(times), total };
}

const pages = (extra) => (round) => ({
  page: 1 + (round % 5) * 7,
  per_page: 10,
  sort_by: 'created_at',
  sort_dir: 'desc',
  ...extra(round),
});
const none = () => ({});
const searches = ['Grocers', 'Riverside', 'Maple', 'owner0', 'Bakery'];
const search = (words) => (round) => ({ search: words[round % words.length] });

const lists = [
  ['stores', '/superadmin/stores', none],
  ['stores, search', '/superadmin/stores', search(searches)],
  ['users', '/superadmin/users', none],
  ['users, search', '/superadmin/users', search(['owner', 'cashier00', 'Divya'])],
  ['orders', '/superadmin/orders', none],
  ['orders, search number', '/superadmin/orders', search(['INV-0421-01-0005', '-000777', 'INV-0009'])],
  ['orders, search name', '/superadmin/orders', search(['Divya', 'Farhan', 'Pillai'])],
  ['orders, store filter', '/superadmin/orders', (r) => ({ store_id: 1 + ((r * 37) % 1000) })],
  ['orders, method sorted by amount', '/superadmin/orders', () => ({ payment_method: 'UPI', sort_by: 'amount' })],
  ['products', '/superadmin/products', none],
  ['products, search', '/superadmin/products', search(['Green', 'Charger', 'SKU-0421'])],
  ['customers', '/superadmin/customers', none],
  ['customers, search', '/superadmin/customers', search(['Anil', '9700042', 'Pillai'])],
  ['customers, with due', '/superadmin/customers', () => ({ has_due: 1, sort_by: 'total_due' })],
  ['payouts', '/superadmin/payouts', none],
  ['expenses', '/superadmin/expenses', none],
  ['logs', '/superadmin/logs', none],
];

const token = await signIn();
let failed = false;
console.log('list'.padEnd(36), 'p95 ms'.padStart(8), 'rows'.padStart(10), ' target 50 ms');
for (const [label, path, extra] of lists) {
  const { p95: ms, total } = await time(token, path, pages(extra));
  failed ||= ms > 50;
  console.log(label.padEnd(36), ms.toFixed(1).padStart(8), String(total).padStart(10), ms > 50 ? ' OVER' : ' ok');
}
const summaries = [
  ['business summary, all stores', () => ({})],
  ['business summary, one year', () => ({ date_from: '2026-01-01', date_to: '2026-12-31' })],
  ['business summary, one store', (r) => ({ store_id: 1 + r })],
  ['dashboard stats', null],
];
for (const [label, params] of summaries) {
  const path = params ? '/superadmin/reports/business-summary' : '/superadmin/dashboard-stats';
  const { p95: ms } = await time(token, path, params ?? none);
  failed ||= ms > 500;
  console.log(label.padEnd(36), ms.toFixed(1).padStart(8), ''.padStart(10), ms > 500 ? ' OVER (500 ms)' : ' ok (500 ms)');
}
process.exitCode = failed ? 1 : 0;
