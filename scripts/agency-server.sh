#!/usr/bin/env bash
# A throw-away agency server for development and tests: a PostgreSQL 15 cluster in a folder of its
# own, listening on 127.0.0.1 only, on a free port, with TLS (a certificate it makes for
# CN=localhost) and the role and database the built-in remote connection string names.
#
#   agency-server.sh start  DIR   create the server the first time, start it if it is not running,
#                                 make sure the role and database exist; prints PORT=<n>
#   agency-server.sh stop   DIR   fast shutdown; nothing to do when it is not running
#   agency-server.sh status DIR   prints PORT=<n> and exits 0 when running; exits 3 when stopped,
#                                 4 when DIR holds no server
#   agency-server.sh seed DIR [USUARIO:CONTRASEÑA[:BIM]]...
#                                 the rows an agency holds: version "3" (once) and the users given,
#                                 written by the program's own remote driver (the zev-agencia
#                                 tool; ZEV_AGENCY_TOOL names it when it is not in build/release)
#
# Only PORT=<n> goes to standard output, so `eval "$(agency-server.sh start DIR)"` sets PORT.
# A client connects with
#   psql "host=127.0.0.1 port=$(cat DIR/port) user=dqqlp password=582 dbname=ipzev sslmode=require"
# and can verify the server fully with sslmode=verify-full sslrootcert=DIR/ca.crt.
#
# What DIR holds: data/ (the cluster, its certificate and key), port, ca.crt (a copy of the
# certificate), server.log, the server's Unix socket, and a lock file.
#
# initdb refuses to run as root: as root every server command runs as the `postgres` user through
# runuser, and DIR (with the folders above it searchable by that user) becomes that user's.
# Otherwise everything runs as the calling user.
set -euo pipefail

readonly ROLE=dqqlp
readonly PASSWORD=582
readonly DATABASE=ipzev
readonly PG_MAJOR=15

# Settings of the caller's libpq must not steer our own administrative connections.
for var in $(compgen -e); do
    case "$var" in PG*) unset "$var" ;; esac
done

die() {
    echo "agency-server: $*" >&2
    exit 1
}

note() {
    echo "agency-server: $*" >&2
}

usage() {
    echo "usage: $0 start|stop|status DIR | seed DIR [USUARIO:CONTRASEÑA[:BIM]]..." >&2
    exit 2
}

if [ "${1:-}" = seed ] && [ -n "${2:-}" ]; then
    tool="${ZEV_AGENCY_TOOL:-$(cd "$(dirname "$0")/.." && pwd)/build/release/tools/zev-agencia}"
    [ -x "$tool" ] || { echo "agency-server: no $tool; build the program first" >&2; exit 1; }
    port="$(cat "$2/port" 2>/dev/null)" || { echo "agency-server: no server in $2" >&2; exit 4; }
    shift 2
    exec "$tool" "RMadmin\\ipzev.dll@127.0.0.1:$port:dqqlp:582" sembrar "$@"
fi

[ $# -eq 2 ] || usage
command="$1"
case "$command" in start | stop | status) ;; *) usage ;; esac
[ -n "$2" ] || usage

# --- who runs the server, and with which binaries -------------------------------------------------

if [ "$(id -u)" -eq 0 ]; then
    server_user=postgres
    id -u "$server_user" >/dev/null 2>&1 || die "running as root, but there is no '$server_user' user"
    as_server() { runuser -u "$server_user" -- "$@" 9>&-; }
else
    server_user="$(id -un)"
    as_server() { "$@" 9>&-; }
fi

bindir=""
for candidate in "/usr/lib/postgresql/$PG_MAJOR/bin" "$(pg_config --bindir 2>/dev/null || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
        bindir="$candidate"
        break
    fi
done
[ -n "$bindir" ] || die "no PostgreSQL server programs (initdb, pg_ctl) found; run scripts/install-deps.sh"
psql_bin="$bindir/psql"
[ -x "$psql_bin" ] || psql_bin="$(command -v psql)" || die "psql not found"

# --- the folder ------------------------------------------------------------------------------------

if [ "$command" = start ]; then
    mkdir -p "$2"
elif [ ! -d "$2" ]; then
    if [ "$command" = status ]; then
        echo "agency-server: no server in $2" >&2
        exit 4
    fi
    note "no server in $2; nothing to stop"
    exit 0
fi
dir="$(cd "$2" && pwd -P)"
data="$dir/data"

# The first name in a folder that is not one of ours.
foreign_entry() {
    local entry name
    shopt -s dotglob nullglob
    for entry in "$1"/*; do
        name="${entry##*/}"
        case "$name" in
            data | data.building | lock | port | ca.crt | server.log | initdb.log | .s.PGSQL.*) ;;
            *)
                echo "$name"
                return
                ;;
        esac
    done
}

if [ "$command" = start ]; then
    # start takes the folder over (its owner and mode): never a folder holding anything else.
    other="$(foreign_entry "$dir")"
    [ -z "$other" ] || die "$dir holds other files ($other); give a new or empty folder"
    if [ "$(id -u)" -eq 0 ]; then
        chown "$server_user:" "$dir"
    fi
    chmod 700 "$dir"
    as_server test -w "$dir" -a -x "$dir" ||
        die "the '$server_user' user cannot reach $dir: make the folders above it searchable by that user or pick a folder under /tmp"
fi
# The server user may not be able to enter the caller's working folder.
cd "$dir"

# One command at a time per folder. The server must not inherit the lock (as_server closes it).
exec 9>>"$dir/lock"
flock 9

# --- is it running? --------------------------------------------------------------------------------

# The postmaster's pid, from its lock file.
recorded_pid() {
    local pid=""
    if [ -f "$data/postmaster.pid" ]; then
        read -r pid <"$data/postmaster.pid" 2>/dev/null || true
    fi
    case "$pid" in '' | *[!0-9]*) return 1 ;; esac
    echo "$pid"
}

# True when pid is a PostgreSQL server process working in this cluster (a postmaster moves into
# its data folder; so do the processes it starts).
serves_this_cluster() {
    local pid="$1" cwd exe
    cwd="$(readlink "/proc/$pid/cwd" 2>/dev/null)" || return 1
    exe="$(readlink "/proc/$pid/exe" 2>/dev/null)" || return 1
    [ "$cwd" = "$data" ] && [ "${exe##*/}" = postgres ]
}

running() {
    local pid
    pid="$(recorded_pid)" || return 1
    serves_this_cluster "$pid"
}

# The path as a glob pattern matching only itself.
glob_quoted() {
    printf '%s' "$1" | sed 's/[][*?\\]/\\&/g'
}

# After a crash the lock files (postmaster.pid in the cluster, one beside the Unix socket) name a
# process that is gone, or a zombie, or some other program now: PostgreSQL would refuse to start.
# The crashed server's remaining processes end on their own once they notice; wait for them (they
# hold the shared memory the new server checks), then remove the lock files and the old socket.
clear_stale_lock() {
    local stale=() entry pid left waited=0
    [ -e "$data/postmaster.pid" ] && stale+=("$data/postmaster.pid")
    for entry in "$dir"/.s.PGSQL.*; do
        [ -e "$entry" ] && stale+=("$entry")
    done
    [ ${#stale[@]} -gt 0 ] || return 0
    while :; do
        left=""
        while read -r entry; do
            pid="${entry#/proc/}"
            pid="${pid%/cwd}"
            if serves_this_cluster "$pid"; then
                left="$left $pid"
            fi
        done < <(find /proc/[0-9]*/cwd -maxdepth 0 -lname "$(glob_quoted "$data")" 2>/dev/null)
        [ -z "$left" ] && break
        if [ "$waited" -ge 100 ]; then
            note "processes of a crashed server still running:$left; stopping them"
            # shellcheck disable=SC2086
            kill -QUIT $left 2>/dev/null || true
            sleep 1
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    note "removing the lock files of a server that is no longer running"
    rm -f "${stale[@]}"
}

current_port() {
    local port=""
    if [ -f "$dir/port" ]; then
        read -r port <"$dir/port" || true
    fi
    echo "$port"
}

# --- ports -----------------------------------------------------------------------------------------

python_works=""
have_python() {
    if [ -z "$python_works" ]; then
        python_works=no
        python3 -c '' >/dev/null 2>&1 && python_works=yes
    fi
    [ "$python_works" = yes ]
}

port_is_free() {
    local port="$1"
    case "$port" in '' | *[!0-9]*) return 1 ;; esac
    if have_python; then
        python3 - "$port" <<'EOF' >/dev/null 2>&1
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the server binds
s.bind(("127.0.0.1", int(sys.argv[1])))
EOF
    else
        # Nobody answers there (the connection is refused).
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            return 1
        fi
    fi
}

pick_port() {
    if have_python; then
        python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
        return
    fi
    local port
    for _ in $(seq 50); do
        port=$((49152 + RANDOM % 16000))
        if port_is_free "$port"; then
            echo "$port"
            return
        fi
    done
    die "no free port found on 127.0.0.1"
}

# --- creating the cluster --------------------------------------------------------------------------

sql_literal() {
    printf "'%s'" "${1//\'/\'\'}"
}

create_cluster() {
    local building="$dir/data.building"
    # The socket's path (DIR/.s.PGSQL.<port>) must fit in a sockaddr_un.
    [ $((${#dir} + 15)) -le 107 ] || die "the path $dir is too long for the server's Unix socket"
    # A creation that was cut short left only this folder behind.
    [ -e "$building" ] && rm -rf "$building"

    local locale_args=(--no-locale)
    if locale -a 2>/dev/null | grep -qiE '^c\.utf-?8$'; then
        # Case conversion beyond ASCII (upper('ñ')) needs a UTF-8 character type.
        locale_args=(--locale=C.UTF-8)
    fi
    note "creating a PostgreSQL $PG_MAJOR cluster in $data"
    as_server "$bindir/initdb" -D "$building" -E UTF8 "${locale_args[@]}" \
        --auth-local=peer --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 ||
        die "initdb failed; see $dir/initdb.log"

    # shellcheck disable=SC2016  # $1 is expanded by the inner shell
    as_server bash -c 'umask 077 && exec openssl req -x509 -newkey rsa:2048 -nodes -days 3650 \
        -subj /CN=localhost -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
        -keyout "$1/server.key" -out "$1/server.crt"' openssl "$building" >/dev/null 2>&1 ||
        die "openssl could not make the server certificate"
    as_server chmod 600 "$building/server.key"

    as_server tee "$building/agency.conf" >/dev/null <<EOF
# Written by scripts/agency-server.sh for a throw-away agency server.
listen_addresses = '127.0.0.1'
port = 5432
unix_socket_directories = $(sql_literal "$dir")
unix_socket_permissions = 0700
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
password_encryption = 'scram-sha-256'
# Throw-away data: it need not survive a power cut.
fsync = off
full_page_writes = off
EOF
    as_server tee -a "$building/postgresql.conf" >/dev/null <<'EOF'

include 'agency.conf'
EOF
    as_server tee "$building/pg_hba.conf" >/dev/null <<'EOF'
# Written by scripts/agency-server.sh: the server's own user over the Unix socket in its folder,
# everyone else over loopback TCP with a password, encrypted or not.
# TYPE  DATABASE  USER  ADDRESS       METHOD
local   all       all                 peer
hostssl all       all   127.0.0.1/32  scram-sha-256
host    all       all   127.0.0.1/32  scram-sha-256
EOF
    as_server install -m 644 "$building/server.crt" "$dir/ca.crt"
    as_server mv "$building" "$data"
}

set_port() {
    as_server sed -i "s/^port = .*/port = $1/" "$data/agency.conf"
}

# The role and database the built-in connection string names; the password is set every time.
ensure_role_and_database() {
    local port="$1"
    as_server "$psql_bin" -X -q -h "$dir" -p "$port" -d postgres -v ON_ERROR_STOP=1 >/dev/null <<EOF
SELECT 'CREATE ROLE $ROLE' WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$ROLE')
\\gexec
ALTER ROLE $ROLE WITH LOGIN PASSWORD '$PASSWORD';
SELECT 'CREATE DATABASE $DATABASE OWNER $ROLE'
 WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '$DATABASE')
\\gexec
EOF
}

# --- commands --------------------------------------------------------------------------------------

start() {
    [ -f "$data/PG_VERSION" ] || create_cluster

    if running; then
        local port
        port="$(current_port)"
        ensure_role_and_database "$port" || die "the running server does not answer on port $port"
        echo "PORT=$port"
        return 0
    fi
    clear_stale_lock

    local port attempt
    port="$(current_port)"
    port_is_free "$port" || port="$(pick_port)"
    for attempt in 1 2 3; do
        set_port "$port"
        local log_start
        log_start=$(($(stat -c %s "$dir/server.log" 2>/dev/null || echo 0) + 1))
        if as_server "$bindir/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 -s start >/dev/null; then
            break
        fi
        # Someone took the port between picking and binding: try another one.
        if [ "$attempt" -lt 3 ] && tail -c "+$log_start" "$dir/server.log" | grep -q 'could not bind'; then
            port="$(pick_port)"
            continue
        fi
        tail -n 20 "$dir/server.log" >&2 || true
        die "the server did not start; see $dir/server.log"
    done
    as_server tee "$dir/port" >/dev/null <<<"$port"
    ensure_role_and_database "$port" || die "could not create the role $ROLE and the database $DATABASE"
    note "running on 127.0.0.1:$port (log: $dir/server.log)"
    echo "PORT=$port"
}

stop() {
    if [ ! -f "$data/PG_VERSION" ]; then
        note "no server in $dir; nothing to stop"
        return 0
    fi
    if running; then
        as_server "$bindir/pg_ctl" -D "$data" -m fast -w -t 60 -s stop >/dev/null ||
            die "the server did not stop; see $dir/server.log"
        note "stopped"
    else
        clear_stale_lock
        note "not running"
    fi
}

status() {
    if [ ! -f "$data/PG_VERSION" ]; then
        note "no server in $dir"
        exit 4
    fi
    if running; then
        echo "PORT=$(current_port)"
        note "running (pid $(recorded_pid))"
        exit 0
    fi
    note "stopped"
    exit 3
}

"$command"
