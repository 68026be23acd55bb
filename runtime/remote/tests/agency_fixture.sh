#!/usr/bin/env bash
# The agency server the remote driver's tests share, through scripts/agency-server.sh:
#
#   agency_fixture.sh start FOLDER   before the tests (CTest fixture setup)
#   agency_fixture.sh stop  FOLDER   after them (fixture cleanup)
#
# As root the server runs as the postgres user, which must reach FOLDER. A build under a folder
# that user cannot enter (a private home) gets FOLDER as a link to a folder of its own under the
# system's temporary folder; the link is kept, so later runs use the same server.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 start|stop FOLDER" >&2; exit 2; }
command="$1"
folder="$2"
script="$(cd "$(dirname "$0")/../../.." && pwd)/scripts/agency-server.sh"

if [ "$command" = start ] && [ ! -e "$folder" ]; then
    parent="$(dirname "$folder")"
    mkdir -p "$parent"
    if [ "$(id -u)" -eq 0 ] && id -u postgres >/dev/null 2>&1 &&
        ! runuser -u postgres -- test -x "$parent"; then
        target="$(mktemp -d "${TMPDIR:-/tmp}/zev-agency-XXXXXX")"
        chmod 755 "$target"
        ln -s "$target" "$folder"
    fi
fi
exec bash "$script" "$command" "$folder"
