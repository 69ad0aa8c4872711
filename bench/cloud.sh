#!/usr/bin/env bash
# vesk-cloud on a database with 100,000 products (--seed-demo): checkout throughput with 8
# concurrent keep-alive clients (wrk), one sync-offline upload of 5,000 orders (sent twice: the
# second upload must store nothing new), and the full product list. Prints each figure beside its
# target: 1,000 checkouts/s, the batch under 5 s, the list under 1 s.
#
#   bench/cloud.sh                 uses $VESK_BIN_DIR/vesk-cloud (default out/)
#   BENCH_PRODUCTS=20000 BENCH_DURATION=5s bench/cloud.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin_dir=${VESK_BIN_DIR:-out}
[[ $bin_dir = /* ]] || bin_dir=$root/$bin_dir
products=${BENCH_PRODUCTS:-100000}
duration=${BENCH_DURATION:-10s}
batch=${BENCH_BATCH:-5000}

for tool in wrk curl node; do
  command -v "$tool" >/dev/null || { echo "cloud bench: $tool is not installed" >&2; exit 1; }
done
[[ -x $bin_dir/vesk-cloud ]] || { echo "cloud bench: $bin_dir/vesk-cloud is missing (build it first)" >&2; exit 1; }

work=$(mktemp -d)
cloud_pid=
cleanup() {
  [[ -n $cloud_pid ]] && kill "$cloud_pid" 2>/dev/null && wait "$cloud_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})')
api=http://127.0.0.1:$port/api/v1
export VESK_DEMO_EMAIL=bench@vesk.test VESK_DEMO_PASSWORD=bench-pass-123
export VESK_ADMIN_EMAIL=admin@vesk.test VESK_ADMIN_PASSWORD=admin-pass-123

start=$(date +%s.%N)
"$bin_dir/vesk-cloud" --listen 127.0.0.1:"$port" --db "$work/cloud.db" --seed-demo "$products" 2>"$work/cloud.log" &
cloud_pid=$!
until curl -s -o /dev/null "$api/auth/me"; do
  kill -0 "$cloud_pid" 2>/dev/null || { cat "$work/cloud.log" >&2; exit 1; }
  sleep 0.05
done
printf 'start with %d products seeded: %.2f s\n' "$products" "$(echo "$(date +%s.%N) - $start" | bc)"

token=$(curl -s -X POST "$api/auth/login" -H 'Content-Type: application/json' \
  -d "{\"email\":\"$VESK_DEMO_EMAIL\",\"password\":\"$VESK_DEMO_PASSWORD\"}" |
  node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s).token))')
auth="Authorization: Bearer $token"

# The full product list, three times; the best and the worst answer time.
times=()
for _ in 1 2 3; do
  times+=("$(curl -s -o "$work/products.json" -w '%{time_total}' -H "$auth" "$api/vendor/products")")
done
count=$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1])).products.length)' "$work/products.json")
size=$(stat -c %s "$work/products.json")
printf 'product list: %d products, %.1f MB, %s s best, %s s worst (target < 1 s)\n' \
  "$count" "$(echo "$size / 1000000" | bc -l)" \
  "$(printf '%s\n' "${times[@]}" | sort -n | head -1)" "$(printf '%s\n' "${times[@]}" | sort -n | tail -1)"

# Checkout throughput: 8 connections over 2 wrk threads, every request a new sale.
BENCH_TOKEN=$token wrk -t2 -c8 -d"$duration" -s "$root/bench/cloud/checkout.lua" "$api/vendor/pos/checkout" |
  grep '^checkout:' | sed 's/$/ (target >= 1000 orders\/s)/'

# One upload of the offline batch, then the same batch again (all duplicates).
node "$root/bench/cloud/offline_batch.mjs" "$batch" >"$work/batch.json"
for round in first again; do
  result=$(curl -s -o "$work/sync.json" -w '%{http_code} %{time_total}' -X POST -H "$auth" \
    -H 'Content-Type: application/json' --data-binary @"$work/batch.json" "$api/vendor/pos/sync-offline")
  summary=$(node -e 'const a=JSON.parse(require("fs").readFileSync(process.argv[1]));console.log(`${a.synced.length} synced, ${a.created} new, ${a.failed.length} failed`)' "$work/sync.json")
  printf 'sync-offline %s (%d orders): HTTP %s in %s s, %s (target < 5 s)\n' "$round" "$batch" \
    "${result%% *}" "${result##* }" "$summary"
done
