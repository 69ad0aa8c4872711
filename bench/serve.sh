#!/usr/bin/env bash
# Serving benchmark: wrk (2 threads, 64 connections, 10 s) against vesk-serve and, in the same
# run, against nginx serving the same files from disk, for the start page and the JS bundle.
# Prints requests per second, p99 latency and the ratio to nginx; then the cold-load and
# start-up timings. Usage: bench/serve.sh [build-dir]   (default out)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-out}")
work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { node -e "const s=require('net').createServer().listen(0,'127.0.0.1',()=>{console.log(s.address().port);s.close()})"; }
wait_for() { until curl -sf -o /dev/null "$1"; do sleep 0.05; done; }

serve_port=$(free_port)
"$bin/vesk-serve" --port "$serve_port" >/dev/null &
pids+=($!)
serve="http://127.0.0.1:$serve_port"
wait_for "$serve/login"

# The same bytes on disk for nginx: the start page and the bundle as vesk-serve answers them.
bundle=$(curl -s "$serve/login" | grep -o '/build/assets/main-[^"]*\.js')
mkdir -p "$work/root/build/assets" "$work/logs"
curl -s "$serve/login" >"$work/root/start.html"
curl -s "$serve$bundle" >"$work/root$bundle"

nginx_port=$(free_port)
cat >"$work/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  client_body_temp_path $work/tmp;
  types { text/html html; application/javascript js; }
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/root;
    location /build/assets/ { add_header Cache-Control "public, max-age=31536000, immutable"; }
    location / { add_header Cache-Control "no-cache"; try_files \$uri /start.html; }
  }
}
CONF
mkdir -p "$work/tmp"
nginx -p "$work" -c "$work/nginx.conf" -g 'daemon off;' &
pids+=($!)
nginx="http://127.0.0.1:$nginx_port"
wait_for "$nginx/login"

# Prints "<requests per second> <p99 in ms>".
measure() {
  wrk -t2 -c64 -d10s --latency "$1" | awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    /Requests\/sec:/ { rps = $2 }
    /^ +99%/ { p99 = ms($2) }
    END { printf "%.0f %.2f\n", rps, p99 }'
}

printf '%-12s %-8s %12s %10s\n' answer server req/s p99-ms
for item in "start-page /login" "bundle $bundle"; do
  read -r name path <<<"$item"
  read -r serve_rps serve_p99 < <(measure "$serve$path")
  read -r nginx_rps nginx_p99 < <(measure "$nginx$path")
  printf '%-12s %-8s %12s %10s\n' "$name" vesk "$serve_rps" "$serve_p99" "$name" nginx "$nginx_rps" "$nginx_p99"
  awk -v n="$name" -v sr="$serve_rps" -v nr="$nginx_rps" -v sp="$serve_p99" -v np="$nginx_p99" \
    'BEGIN { printf "%-12s ratio    req/s %.2f x nginx, p99 %.2f x nginx\n", n, sr / nr, sp / np }'
done

node bench/serve-timing.mjs "$bin/vesk-serve"
