#!/usr/bin/env bash
# vesk-cloud on its two engines, in one run: SQLite (one instance), PostgreSQL with one instance,
# and PostgreSQL with two instances side by side on one database. For each, on a fresh database
# with 100,000 products (--seed-demo): the full product list, checkouts/s with 8 and with 32
# concurrent keep-alive clients (wrk; with two instances the clients are split evenly between
# them and the rates added), and an upload of 5,000 offline orders in batches of 200. Prints
# the figures, then the ratios against the targets: two PostgreSQL instances >= 1.5x one, one
# PostgreSQL instance >= 0.5x SQLite.
#
# PostgreSQL is a throw-away server (scripts/postgres-sandbox) with its durable settings (fsync
# on), as SQLite runs with synchronous=FULL.
#
# By default every client sells the same two products of the demo store, the hardest case for
# several instances: a store's sales follow one another on every instance (each holds the store's
# lock), so this measures what one store can sell. With BENCH_SHOPS=N the clients sell in N stores
# registered for the run, each client in one of them, as the terminals of many shops do; on
# PostgreSQL the sales of different stores run side by side.
#
# By default every process may use every core, so a second instance brings no cores of its own:
# two instances share the machine with the database server and the clients. With
# BENCH_INSTANCE_CORES=N each instance runs on N cores of its own, as on a machine of its own (the
# first instance's cores also serve SQLite's), the database server on most of the other cores and
# the clients on the rest.
#
#   bench/cloud-engines.sh
#   BENCH_PRODUCTS=20000 BENCH_DURATION=5s bench/cloud-engines.sh
#   BENCH_SHOPS=32 bench/cloud-engines.sh
#   BENCH_SHOPS=32 BENCH_INSTANCE_CORES=2 bench/cloud-engines.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin_dir=${VESK_BIN_DIR:-out}
[[ $bin_dir = /* ]] || bin_dir=$root/$bin_dir
products=${BENCH_PRODUCTS:-100000}
duration=${BENCH_DURATION:-10s}
batch=${BENCH_BATCH:-5000}
shops=${BENCH_SHOPS:-0}
instance_cores=${BENCH_INSTANCE_CORES:-0}

# The cores of instance 1 and 2, of the database server and of the clients, when pinned.
cores=$(nproc)
if ((instance_cores > 0)); then
  spare=$((cores - 2 * instance_cores))
  client_cores=$((spare / 4 > 2 ? spare / 4 : 2))
  ((spare - client_cores >= 2)) || { echo "cloud engines bench: too few cores for BENCH_INSTANCE_CORES=$instance_cores" >&2; exit 1; }
fi
# The words to put before a command to run it on the cores of `role` (instance1, instance2,
# database, clients) when pinned; none otherwise. A prefix, not a function: a process started in
# the background must be the instance itself, for its pid to stop it.
pinned() { # role
  ((instance_cores > 0)) || return 0
  local first last
  case $1 in
  instance1) first=0 last=$((instance_cores - 1)) ;;
  instance2) first=$instance_cores last=$((2 * instance_cores - 1)) ;;
  database) first=$((2 * instance_cores)) last=$((cores - client_cores - 1)) ;;
  clients) first=$((cores - client_cores)) last=$((cores - 1)) ;;
  esac
  echo taskset -c "$first-$last"
}

for tool in wrk curl node psql taskset; do
  command -v "$tool" >/dev/null || { echo "cloud engines bench: $tool is not installed" >&2; exit 1; }
done
[[ -x $bin_dir/vesk-cloud ]] || { echo "cloud engines bench: $bin_dir/vesk-cloud is missing (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
stop_instances() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  pids=()
}
cleanup() {
  stop_instances
  "$root/scripts/postgres-sandbox" stop "$work/postgres" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

export VESK_DEMO_EMAIL=bench@vesk.test VESK_DEMO_PASSWORD=bench-pass-123
export VESK_ADMIN_EMAIL=admin@vesk.test VESK_ADMIN_PASSWORD=admin-pass-123
export VESK_CLOUD_SECRET_KEY=5a175a175a175a175a175a175a175a175a175a175a175a175a175a175a175a17
declare -A figure

free_port() {
  node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'
}

# Starts an instance on `db` (seeding the demo store when asked); adds its API base URL to apis.
start_instance() { # db log [--seed-demo N]
  local db=$1 log=$2 port
  shift 2
  port=$(free_port)
  $(pinned "instance$((${#apis[@]} + 1))") "$bin_dir/vesk-cloud" --listen 127.0.0.1:"$port" --db "$db" "$@" >/dev/null 2>"$log" &
  pids+=($!)
  until curl -s -o /dev/null "http://127.0.0.1:$port/api/v1/auth/me"; do
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  apis+=("http://127.0.0.1:$port/api/v1")
}

# Checkouts/s with `clients` connections split over the instances, all at once; the rates added.
checkouts() { # token clients api...
  local token=$1 clients=$2
  shift 2
  local share=$((clients / $#)) i=0 rate=0 r threads=2
  # Each connection its own thread, so each sells in its own store.
  ((shops > 0)) && threads=$share
  for api in "$@"; do
    BENCH_TOKEN=$token BENCH_SHOPS=$sales_in BENCH_SHOP_OFFSET=$((i * share)) BENCH_TAG="$clients.$i." \
      $(pinned clients) wrk -t"$threads" -c"$share" -d"$duration" -s "$root/bench/cloud/checkout.lua" \
      "$api/vendor/pos/checkout" >"$work/wrk.$i" &
    i=$((i + 1))
  done
  wait # for the wrk runs: this function runs in a subshell of its own
  for ((k = 0; k < i; k++)); do
    r=$(sed -n 's/^checkout: \([0-9]*\) orders.*/\1/p' "$work/wrk.$k")
    grep '^checkout:' "$work/wrk.$k" | sed "s/^/  instance $((k + 1)) /"
    rate=$((rate + ${r:-0}))
  done
  echo "$rate"
}

bench() { # label instances db
  local label=$1 count=$2 db=$3 start api token times list_best
  apis=()
  echo "== $label"
  start=$(date +%s.%N)
  start_instance "$db" "$work/$label.1.log" --seed-demo "$products"
  printf 'start with %d products seeded: %.2f s\n' "$products" "$(echo "$(date +%s.%N) - $start" | bc)"
  for ((n = 2; n <= count; n++)); do
    start_instance "$db" "$work/$label.$n.log"
  done
  api=${apis[0]}
  token=$(curl -s -X POST "$api/auth/login" -H 'Content-Type: application/json' \
    -d "{\"email\":\"$VESK_DEMO_EMAIL\",\"password\":\"$VESK_DEMO_PASSWORD\"}" |
    node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s).token))')

  times=()
  for _ in 1 2 3; do
    times+=("$(curl -s -o "$work/products.json" -w '%{time_total}' -H "Authorization: Bearer $token" "$api/vendor/products")")
  done
  list_best=$(printf '%s\n' "${times[@]}" | sort -n | head -1)
  printf 'product list: %s products, best %s s of 3 (target < 1 s)\n' \
    "$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1])).products.length)' "$work/products.json")" \
    "$list_best"
  figure[$label.list]=$list_best

  sales_in=
  if ((shops > 0)); then
    sales_in=$(node "$root/bench/cloud/stores.mjs" "$api" "$shops")
    echo "checkouts sell in $shops stores, one per client"
  fi
  for clients in 8 32; do
    local out rate
    out=$(checkouts "$token" "$clients" "${apis[@]}")
    rate=$(tail -1 <<<"$out")
    head -n -1 <<<"$out"
    echo "checkouts with $clients clients over $count instance(s): $rate orders/s"
    figure[$label.c$clients]=$rate
  done

  node "$root/bench/cloud/upload.mjs" "$api" "$token" "$batch" first | tee "$work/upload"
  figure[$label.upload]=$(sed -n 's/.*): \([0-9.]*\) s,.*/\1/p' "$work/upload")
  stop_instances
}

bench sqlite 1 "$work/cloud.db"

$(pinned database) "$root/scripts/postgres-sandbox" start "$work/postgres" --durable
url=$(cat "$work/postgres/url")
for name in bench_one bench_two; do
  psql -q "$url" -c "CREATE DATABASE $name" >/dev/null
done
bench postgres-1 1 "${url%/*}/bench_one"
bench postgres-2 2 "${url%/*}/bench_two"

ratio() { echo "scale=2; $1 / $2" | bc; }
if ((instance_cores > 0)); then
  echo "== summary (each instance on $instance_cores cores of its own; figures vary from run to run)"
else
  echo "== summary (shared, loaded machine: figures vary from run to run)"
fi
printf '%-28s %10s %12s %12s\n' "" sqlite postgres-1 postgres-2
for key in c8 c32; do
  printf '%-28s %10s %12s %12s\n' "checkouts/s, ${key#c} clients" "${figure[sqlite.$key]}" \
    "${figure[postgres-1.$key]}" "${figure[postgres-2.$key]}"
done
printf '%-28s %10s %12s %12s\n' "$batch-order upload, s" "${figure[sqlite.upload]}" \
  "${figure[postgres-1.upload]}" "${figure[postgres-2.upload]}"
printf '%-28s %10s %12s %12s\n' "product list, s" "${figure[sqlite.list]}" \
  "${figure[postgres-1.list]}" "${figure[postgres-2.list]}"
for key in c8 c32; do
  echo "${key#c} clients: two PostgreSQL instances / one = $(ratio "${figure[postgres-2.$key]}" "${figure[postgres-1.$key]}") (target >= 1.5);" \
    "one PostgreSQL / SQLite = $(ratio "${figure[postgres-1.$key]}" "${figure[sqlite.$key]}") (target >= 0.5)"
done
