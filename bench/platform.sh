#!/usr/bin/env bash
# The platform console's lists and figures on a platform of 1,000 stores and 1,000,000 orders
# (--seed-platform): p95 answer time of every list page, with and without a search, against
# 50 ms, and of the business summary over all stores against 500 ms.
#
# The seeded database is kept in $BENCH_PLATFORM_DB (default /tmp/vesk-bench-platform) so later
# runs skip the seeding, which takes minutes.
#
#   bench/platform.sh                                uses $VESK_BIN_DIR/vesk-cloud (default out/)
#   BENCH_STORES=100 BENCH_ORDERS=100000 bench/platform.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin_dir=${VESK_BIN_DIR:-out}
[[ $bin_dir = /* ]] || bin_dir=$root/$bin_dir
stores=${BENCH_STORES:-1000}
orders=${BENCH_ORDERS:-1000000}
db_dir=${BENCH_PLATFORM_DB:-/tmp/vesk-bench-platform}/$stores-$orders

for tool in curl node; do
  command -v "$tool" >/dev/null || { echo "platform bench: $tool is not installed" >&2; exit 1; }
done
[[ -x $bin_dir/vesk-cloud ]] || { echo "platform bench: $bin_dir/vesk-cloud is missing (build it first)" >&2; exit 1; }

mkdir -p "$db_dir"
cloud_pid=
cleanup() { [[ -n $cloud_pid ]] && kill "$cloud_pid" 2>/dev/null && wait "$cloud_pid" 2>/dev/null; }
trap cleanup EXIT

export VESK_ADMIN_EMAIL=admin@vesk.test VESK_ADMIN_PASSWORD=admin-pass-123
port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})')
api=http://127.0.0.1:$port/api/v1
start=$(date +%s)
"$bin_dir/vesk-cloud" --listen 127.0.0.1:"$port" --db "$db_dir/cloud.db" \
  --seed-platform "$stores:$orders" 2>"$db_dir/cloud.log" &
cloud_pid=$!
until curl -s -o /dev/null "$api/auth/me"; do
  kill -0 "$cloud_pid" 2>/dev/null || { cat "$db_dir/cloud.log" >&2; exit 1; }
  sleep 0.2
done
# A seeding stopped part-way (SIGTERM or SIGINT) keeps its whole stores and the next run carries
# on; the rows column shows the sizes the lists answered with.
echo "service ready in $(( $(date +%s) - start )) s (asked for $stores stores and $orders orders)"
node "$root/bench/platform/lists.mjs" "$api" "$VESK_ADMIN_EMAIL" "$VESK_ADMIN_PASSWORD"
