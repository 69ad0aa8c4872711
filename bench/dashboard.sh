#!/usr/bin/env bash
# vesk-cloud's store dashboard for a store with 50,000 orders: 1,000 orders are uploaded as a
# terminal sends them (batches of 200), copied in the database (sqlite3) under other invoice
# numbers and dates over a year up to the full count, then the dashboard is asked for repeatedly
# and its answer time printed beside the 20 ms target.
#
#   bench/dashboard.sh                    uses $VESK_BIN_DIR/vesk-cloud (default out/)
#   BENCH_ORDERS=10000 bench/dashboard.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin_dir=${VESK_BIN_DIR:-out}
[[ $bin_dir = /* ]] || bin_dir=$root/$bin_dir
orders=${BENCH_ORDERS:-50000}

for tool in curl node sqlite3; do
  command -v "$tool" >/dev/null || { echo "dashboard bench: $tool is not installed" >&2; exit 1; }
done
[[ -x $bin_dir/vesk-cloud ]] || { echo "dashboard bench: $bin_dir/vesk-cloud is missing (build it first)" >&2; exit 1; }

work=$(mktemp -d)
cloud_pid=
cleanup() {
  [[ -n $cloud_pid ]] && kill "$cloud_pid" 2>/dev/null && wait "$cloud_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export VESK_DEMO_EMAIL=bench@vesk.test VESK_DEMO_PASSWORD=bench-pass-123
export VESK_ADMIN_EMAIL=admin@vesk.test VESK_ADMIN_PASSWORD=admin-pass-123

port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})')
api=http://127.0.0.1:$port/api/v1
mkdir -p "$work/db"
"$bin_dir/vesk-cloud" --listen 127.0.0.1:"$port" --db "$work/db/cloud.db" --seed-demo 100 2>"$work/cloud.log" &
cloud_pid=$!
until curl -s -o /dev/null "$api/auth/me"; do
  kill -0 "$cloud_pid" 2>/dev/null || { cat "$work/cloud.log" >&2; exit 1; }
  sleep 0.05
done
token=$(curl -s -X POST "$api/auth/login" -H 'Content-Type: application/json' \
  -d "{\"email\":\"$VESK_DEMO_EMAIL\",\"password\":\"$VESK_DEMO_PASSWORD\"}" |
  node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s).token))')

sample=1000
node "$root/bench/cloud/upload.mjs" "$api" "$token" "$sample" sample
columns="store_id, inv_id, client_inv_id, offline_id, customer_id, customer_name, customer_phone,
  items, bill_amount_minor, discount_minor, amount_minor, paid_minor, due_minor, payment_method,
  date, time, status, user_id, created_at"
sqlite3 -cmd ".timeout 10000" "$work/db/cloud.db" <<SQL
WITH RECURSIVE copy(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < $orders / $sample - 1)
INSERT INTO orders ($columns)
SELECT store_id, inv_id || '-C' || n, client_inv_id || '-C' || n, offline_id || '-C' || n,
  customer_id, customer_name, customer_phone, items, bill_amount_minor, discount_minor,
  amount_minor, paid_minor, due_minor, payment_method, date(date, '-' || (n % 365) || ' days'),
  time, status, user_id, created_at
FROM orders JOIN copy WHERE inv_id LIKE 'INV-SYNC-%';
SQL
node "$root/bench/cloud/dashboard_latency.mjs" "$api" "$token" 200
