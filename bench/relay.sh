#!/usr/bin/env bash
# Relay overhead: the same API request sent by 8 concurrent keep-alive clients (wrk) to a stand-in
# cloud directly and through vesk-serve's relay, in one run. Prints requests per second and
# p50/p99 latency both ways, the throughput ratio and the added p50 latency, once with a cloud
# that answers at once (the relay's whole cost) and once with a cloud that takes a few
# milliseconds (closer to a real one). Also times the offline answer for a refused connection.
# Over a simulated shop line (round trip, bandwidth, HTTPS) see bench/net/run.mjs.
#
#   bench/relay.sh                 uses $VESK_BIN_DIR/vesk-serve (default out/)
#   BENCH_DURATION=20s BENCH_CLOUD_DELAY_MS=10 bench/relay.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin_dir=${VESK_BIN_DIR:-out}
[[ $bin_dir = /* ]] || bin_dir=$root/$bin_dir
duration=${BENCH_DURATION:-10s}
cloud_delay_ms=${BENCH_CLOUD_DELAY_MS:-5}
connections=8
target=/api/v1/vendor/products?page=1

for tool in wrk g++; do
  command -v "$tool" >/dev/null || { echo "relay bench: $tool is not installed" >&2; exit 1; }
done
[[ -x $bin_dir/vesk-serve ]] || { echo "relay bench: $bin_dir/vesk-serve is missing (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

g++ -O2 -std=c++20 -o "$work/bench_cloud" "$root/bench/relay/bench_cloud.cpp" -lmicrohttpd -pthread

free_port() {
  node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'
}

wait_for_port() {
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "relay bench: nothing listens on port $1" >&2
  exit 1
}

# start_cloud DELAY_MS: starts the stand-in cloud and sets cloud_port.
start_cloud() {
  "$work/bench_cloud" --delay-ms "$1" >"$work/cloud.out" &
  pids+=($!)
  for _ in $(seq 200); do
    cloud_port=$(awk '/^port /{print $2}' "$work/cloud.out")
    [[ -n $cloud_port ]] && return 0
    sleep 0.05
  done
  echo "relay bench: the stand-in cloud did not start" >&2
  exit 1
}

# start_serve CLOUD_API_URL: starts vesk-serve relaying to that URL and sets serve_port.
start_serve() {
  serve_port=$(free_port)
  VESK_CLOUD_API_URL=$1 "$bin_dir/vesk-serve" --port "$serve_port" >/dev/null &
  pids+=($!)
  wait_for_port "$serve_port"
}

stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

# measure URL [WRK OPTION...]: runs wrk and prints "<req/s> <p50 ms> <p99 ms> <non-2xx>".
measure() {
  wrk -t2 -c"$connections" -d"$duration" --latency "${@:2}" "$1" | awk '
    function ms(v) {
      if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0
      if (v ~ /s$/) return v * 1000; return v
    }
    /^ +50%/ { p50 = ms($2) } /^ +99%/ { p99 = ms($2) }
    /Requests\/sec:/ { rps = $2 }
    /Non-2xx or 3xx responses:/ { non2xx = $NF }
    END { printf "%.1f %.3f %.3f %s\n", rps, p50, p99, (non2xx ? non2xx : 0) }'
}

row() { printf '  %-28s %10s %10s %10s %10s\n' "$@"; }

compare() { # compare DELAY_MS
  start_cloud "$1"
  start_serve "http://127.0.0.1:$cloud_port/api"
  read -r d_rps d_p50 d_p99 d_bad < <(measure "http://127.0.0.1:$cloud_port$target")
  # What a fresh connection per request would cost; the relay keeps its connections instead.
  read -r c_rps c_p50 c_p99 c_bad < <(measure "http://127.0.0.1:$cloud_port$target" -H "Connection: close")
  read -r r_rps r_p50 r_p99 r_bad < <(measure "http://127.0.0.1:$serve_port$target")
  stop_all
  echo "cloud answering after $1 ms, $connections connections, $duration per row"
  row "" "req/s" "p50 ms" "p99 ms" "non-2xx"
  row "direct, keep-alive" "$d_rps" "$d_p50" "$d_p99" "$d_bad"
  row "direct, new connection each" "$c_rps" "$c_p50" "$c_p99" "$c_bad"
  row "through the relay" "$r_rps" "$r_p50" "$r_p99" "$r_bad"
  awk -v d="$d_rps" -v r="$r_rps" -v dp="$d_p50" -v rp="$r_p50" 'BEGIN {
    ratio = r / d; added = rp - dp
    printf "  relayed / direct keep-alive: throughput ratio %.2f (target >= 0.80: %s), added p50 %.3f ms (target < 1 ms: %s)\n\n",
      ratio, (ratio >= 0.8 ? "met" : "missed"), added, (added < 1 ? "met" : "missed") }'
}

echo "relay bench ($(nproc) cores; figures are only as quiet as the machine)"
echo
compare 0
compare "$cloud_delay_ms"

closed=$(free_port)
start_serve "http://127.0.0.1:$closed/api"
read -r o_rps o_p50 o_p99 o_bad < <(measure "http://127.0.0.1:$serve_port$target")
stop_all
echo "offline answer, cloud port refusing connections"
row "" "req/s" "p50 ms" "p99 ms" "non-2xx"
row "through the relay" "$o_rps" "$o_p50" "$o_p99" "$o_bad"
awk -v p="$o_p99" 'BEGIN { printf "  p99 %.3f ms (target < 100 ms: %s)\n", p, (p < 100 ? "met" : "missed") }'
