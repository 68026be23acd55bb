#!/usr/bin/env bash
# Starts a throw-away agency server with scripts/agency-server.sh in a fresh folder and checks what
# its clients rely on: an encrypted, password-checked connection as dqqlp to ipzev, a certificate
# for localhost, a second start that finds it running, a start after a crash, and stop.
#
#   agency_server_test.sh AGENCY_SERVER_SCRIPT BASE_FOLDER
set -uo pipefail

script="$1"
base="$2"

failures=0
ok() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# expect WHAT EXPECTED ACTUAL
expect() {
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: expected '$2', got '$3'"; fi
}

if [ "$(id -u)" -eq 0 ]; then
    as_server() { runuser -u postgres -- "$@"; }
else
    as_server() { "$@"; }
fi

# As root the server runs as postgres, which must be able to reach its folder.
mkdir -p "$base"
if ! as_server test -x "$base"; then
    echo "note: the postgres user cannot reach $base; using ${TMPDIR:-/tmp} instead"
    base="${TMPDIR:-/tmp}"
fi
dir="$(mktemp -d "$base/agency.XXXXXX")"
intruder=""
cleanup() {
    bash "$script" stop "$dir" >/dev/null 2>&1
    [ -n "$intruder" ] && kill "$intruder" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

export PGCONNECT_TIMEOUT=10
# query PASSWORD SSLMODE SQL [extra connection options]: one value, or nothing on failure.
query() {
    psql -X -w -A -t -q \
        "host=127.0.0.1 port=$port user=dqqlp password=$1 dbname=ipzev sslmode=$2 ${4:-}" \
        -c "$3" 2>/dev/null
}
ssl_of_this_connection='select ssl from pg_stat_ssl where pid = pg_backend_pid()'

# --- first start -----------------------------------------------------------------------------------
out="$(bash "$script" start "$dir")" || fail "start exited with $?"
port="${out#PORT=}"
case "$out" in PORT=[0-9]*) ok "start prints $out" ;; *) fail "start printed '$out'" ;; esac
expect "the port file holds the port" "$port" "$(cat "$dir/port" 2>/dev/null)"

expect "the connection with sslmode=require is encrypted" t \
    "$(query 582 require "$ssl_of_this_connection")"
expect "the certificate verifies for localhost against ca.crt" t \
    "$(query 582 verify-full "$ssl_of_this_connection" "host=localhost hostaddr=127.0.0.1 sslrootcert=$dir/ca.crt")"
expect "a connection without TLS is allowed and not encrypted" f \
    "$(query 582 disable "$ssl_of_this_connection")"
expect "a wrong password is refused" "" "$(query 583 require 'select 1')"
expect "dqqlp owns ipzev" dqqlp \
    "$(query 582 require 'select pg_get_userbyid(datdba) from pg_database where datname = current_database()')"
expect "dqqlp creates and fills a table" 2 \
    "$(query 582 require "create table ipdversion_probe (v text); insert into ipdversion_probe values ('3'), ('x'); select count(*) from ipdversion_probe")"
key_owner="$(stat -c '%U %a' "$dir/data/server.key")"
expect "the key belongs to the server user with mode 600" "$(as_server id -un) 600" "$key_owner"

# --- a second start finds it running -------------------------------------------------------------
out="$(bash "$script" start "$dir")" || fail "a second start exited with $?"
expect "a second start prints the same port" "PORT=$port" "$out"
out="$(bash "$script" status "$dir")"
code=$?
expect "status of a running server" "0 PORT=$port" "$code $out"

# --- a crash ---------------------------------------------------------------------------------------
read -r postmaster <"$dir/data/postmaster.pid"
kill -KILL "$postmaster"
# Until it is gone (a zombie has no working folder any more).
while [ -n "$(readlink "/proc/$postmaster/cwd" 2>/dev/null)" ]; do
    sleep 0.1
done
out="$(bash "$script" start "$dir")" || fail "start after a crash exited with $?"
port="${out#PORT=}"
expect "after a crash the server starts again, encrypted" t \
    "$(query 582 require "$ssl_of_this_connection")"
expect "after a crash the rows are still there" 2 \
    "$(query 582 require 'select count(*) from ipdversion_probe')"

# --- lock files naming a live process that is not the server -------------------------------------
bash "$script" stop "$dir" 2>/dev/null || fail "stop exited with $?"
intruder="$(as_server bash -c 'sleep 120 </dev/null >/dev/null 2>&1 & echo $!')"
printf '%s\n%s\n' "$intruder" "$dir/data" | as_server tee "$dir/data/postmaster.pid" >/dev/null
printf '%s\n' "$intruder" | as_server tee "$dir/.s.PGSQL.$port.lock" >/dev/null
bash "$script" status "$dir" >/dev/null 2>&1
expect "status with a stale lock file naming another process" 3 "$?"
out="$(bash "$script" start "$dir")" || fail "start over stale lock files exited with $?"
port="${out#PORT=}"
expect "the server starts over stale lock files" t "$(query 582 require "$ssl_of_this_connection")"

# --- stop ------------------------------------------------------------------------------------------
bash "$script" stop "$dir" 2>/dev/null || fail "stop exited with $?"
bash "$script" status "$dir" >/dev/null 2>&1
expect "status after stop" 3 "$?"
expect "nothing answers after stop" "" "$(query 582 require 'select 1')"
bash "$script" stop "$dir" 2>/dev/null
expect "stopping a stopped server" 0 "$?"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
