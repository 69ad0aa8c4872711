#!/usr/bin/env bash
# vesk-cloud on a database with 100,000 products (--seed-demo): checkout throughput with 8
# concurrent keep-alive clients (wrk), an upload of 5,000 offline orders in batches of 200 (sent
# twice: the second upload must store nothing new), and the full product list. Prints each figure
# beside its target: 1,000 checkouts/s, the upload under 5 s, the list under 1 s.
#
# With BENCH_BASELINE_BIN set to another vesk-cloud executable, the same figures are taken for it
# first, in the same run, so the two can be compared.
#
#   bench/cloud.sh                 uses $VESK_BIN_DIR/vesk-cloud (default out/)
#   BENCH_PRODUCTS=20000 BENCH_DURATION=5s bench/cloud.sh
#   BENCH_BASELINE_BIN=/tmp/old/vesk-cloud bench/cloud.sh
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

export VESK_DEMO_EMAIL=bench@vesk.test VESK_DEMO_PASSWORD=bench-pass-123
export VESK_ADMIN_EMAIL=admin@vesk.test VESK_ADMIN_PASSWORD=admin-pass-123

bench() { # executable label
  local executable=$1 label=$2
  echo "== $label: $executable"
  rm -rf "$work/db" && mkdir -p "$work/db"
  local port api start token auth times count size
  port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})')
  api=http://127.0.0.1:$port/api/v1
  start=$(date +%s.%N)
  "$executable" --listen 127.0.0.1:"$port" --db "$work/db/cloud.db" --seed-demo "$products" 2>"$work/cloud.log" &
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

  # The offline upload, then the same orders again (all duplicates).
  for round in first again; do
    node "$root/bench/cloud/upload.mjs" "$api" "$token" "$batch" "$round"
  done

  kill "$cloud_pid" && wait "$cloud_pid" 2>/dev/null || true
  cloud_pid=
}

if [[ -n ${BENCH_BASELINE_BIN:-} ]]; then
  bench "$BENCH_BASELINE_BIN" baseline
fi
bench "$bin_dir/vesk-cloud" current
