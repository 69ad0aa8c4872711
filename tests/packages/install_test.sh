#!/usr/bin/env bash
# Builds the vesk and vesk-cloud Debian packages, checks them with lintian, installs them into
# this machine, runs the service with its unit's command line (through systemd where it runs),
# signs in through the installed vesk-serve to the installed cloud, then removes and purges them:
# the database survives a remove and goes with a purge. Runs only as root with dpkg and with neither package
# nor the vesk-cloud user present (exit 77 skips); puts the machine back as it was, also when a
# step fails.
set -euo pipefail
build_dir=$(realpath "$1")

skip() {
  echo "skipped: $*"
  exit 77
}
((EUID == 0)) || skip "installing packages needs root"
{ command -v dpkg && command -v cpack; } >/dev/null || skip "needs dpkg and cpack"
for package in vesk vesk-cloud; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ -z $status || $status == not-installed ]] || skip "$package is on this machine ($status)"
done
! getent passwd vesk-cloud >/dev/null || skip "a vesk-cloud user exists"
[[ ! -e /var/lib/vesk-cloud && ! -e /etc/vesk-cloud ]] || skip "vesk-cloud files exist"

work=$(mktemp -d)
pids=()
with_systemd=false
[[ -d /run/systemd/system ]] && with_systemd=true
restore() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if $with_systemd; then systemctl stop vesk-cloud.service 2>/dev/null || true; fi
  dpkg --purge vesk vesk-cloud >/dev/null 2>&1 || true
  # The system user stays after a purge, as Debian packages leave them; this machine had none.
  userdel vesk-cloud 2>/dev/null || true
  groupdel vesk-cloud 2>/dev/null || true
  rm -rf /var/lib/vesk-cloud /etc/vesk-cloud "$work"
}
trap restore EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# Waits until the URL answers anything over HTTP.
wait_for() {
  for _ in $(seq 1 150); do
    curl -s -o /dev/null "$1" && return 0
    sleep 0.2
  done
  fail "nothing answers at $1"
}
sign_in() { # base-url email password -> the reply
  curl -s -X POST -H 'Content-Type: application/json' \
    -d "{\"email\":\"$2\",\"password\":\"$3\"}" "$1/v1/auth/login"
}

(cd "$build_dir" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$work/cpack.log")"
desktop_deb=$(ls "$work"/debs/vesk_*.deb)
cloud_deb=$(ls "$work"/debs/vesk-cloud_*.deb)
# Debian's own checks: no error and no warning (the manual pages included).
lintian --fail-on error,warning "$desktop_deb" "$cloud_deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
dpkg -i "$desktop_deb" "$cloud_deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"

# What the packages put in place.
for file in /usr/bin/vesk /usr/bin/vesk-serve /usr/bin/vesk-cloud \
  /usr/share/applications/vesk.desktop /usr/share/icons/hicolor/48x48/apps/vesk.png \
  /usr/share/man/man1/vesk.1.gz /usr/share/man/man1/vesk-serve.1.gz \
  /usr/share/man/man1/vesk-cloud.1.gz /lib/systemd/system/vesk-cloud.service; do
  [[ -e $file ]] || fail "$file is not installed"
done
[[ $(stat -c '%U:%G %a' /var/lib/vesk-cloud) == "vesk-cloud:vesk-cloud 750" ]] ||
  fail "/var/lib/vesk-cloud is $(stat -c '%U:%G %a' /var/lib/vesk-cloud)"
[[ $(stat -c '%U:%G %a' /etc/vesk-cloud/env) == "root:vesk-cloud 640" ]] ||
  fail "/etc/vesk-cloud/env is $(stat -c '%U:%G %a' /etc/vesk-cloud/env)"
version=$(dpkg-query -W -f='${Version}' vesk-cloud)
/usr/bin/vesk-cloud --version | grep -q "^vesk-cloud ${version%-*} " || fail "version differs"

cloud_port=$(free_port)
admin=operator@packages.test
password=first-Pass-42
{
  echo "VESK_CLOUD_LISTEN=127.0.0.1:$cloud_port"
  echo "VESK_ADMIN_EMAIL=$admin"
  echo "VESK_ADMIN_PASSWORD=$password"
} >>/etc/vesk-cloud/env
if $with_systemd; then
  systemctl restart vesk-cloud.service
else
  # The unit's own command line, as its user, with its settings file and umask.
  command_line=$(sed -n 's/^ExecStart=//p' /lib/systemd/system/vesk-cloud.service)
  command_line=${command_line//'${VESK_CLOUD_LISTEN}'/127.0.0.1:$cloud_port}
  (
    set -a
    . /etc/vesk-cloud/env
    umask 0077
    cd /
    # shellcheck disable=SC2086 # the unit's words, split as systemd splits them
    exec runuser -u vesk-cloud -- $command_line
  ) >"$work/cloud.log" 2>&1 &
  pids+=($!)
fi
wait_for "http://127.0.0.1:$cloud_port/api/v1/auth/me"

serve_port=$(free_port)
HOME=$work VESK_CLOUD_API_URL="http://127.0.0.1:$cloud_port/api" \
  /usr/bin/vesk-serve --port "$serve_port" >"$work/serve.log" 2>&1 &
pids+=($!)
relay="http://127.0.0.1:$serve_port/api"
wait_for "http://127.0.0.1:$serve_port/"
sign_in "$relay" "$admin" "$password" | grep -q '"token"' ||
  fail "sign-in through the installed vesk-serve: $(sign_in "$relay" "$admin" "$password")"

# The packaged recovery path: a new password, printed once, works at once.
new_password=$(runuser -u vesk-cloud -- /usr/bin/vesk-cloud --reset-password "$admin" \
  --db /var/lib/vesk-cloud/vesk-cloud.db 2>"$work/reset.log") || fail "reset: $(cat "$work/reset.log")"
sign_in "$relay" "$admin" "$new_password" | grep -q '"token"' || fail "the reset password is refused"
[[ $(stat -c '%U %a' /var/lib/vesk-cloud/vesk-cloud.db) == "vesk-cloud 600" ]] ||
  fail "the database is $(stat -c '%U %a' /var/lib/vesk-cloud/vesk-cloud.db)"

for pid in "${pids[@]}"; do
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
pids=()
dpkg --remove vesk vesk-cloud >"$work/dpkg.log" 2>&1 || fail "dpkg --remove: $(cat "$work/dpkg.log")"
[[ ! -e /usr/bin/vesk-cloud && ! -e /usr/share/applications/vesk.desktop ]] ||
  fail "programs left after remove"
[[ -s /var/lib/vesk-cloud/vesk-cloud.db ]] || fail "remove deleted the database"
dpkg --purge vesk vesk-cloud >"$work/dpkg.log" 2>&1 || fail "dpkg --purge: $(cat "$work/dpkg.log")"
[[ ! -e /var/lib/vesk-cloud ]] || fail "purge left /var/lib/vesk-cloud"
[[ ! -e /etc/vesk-cloud ]] || fail "purge left /etc/vesk-cloud"
echo "packages installed, served, signed in, removed and purged"
