#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on a working folder
# (default: ~/zev-trabajo) holding the delivered lookup data.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$(pwd)"
work="${1:-$HOME/zev-trabajo}"
[ $# -gt 0 ] && shift

bash scripts/install-deps.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zev-ccache}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

mkdir -p "$work"
# Lookup data is delivered with the program; a working folder keeps its own copies once made.
for file in "$source_dir"/data/*; do
  [ -f "$file" ] || continue
  case "$(basename "$file")" in README*) continue ;; esac
  [ -e "$work/$(basename "$file")" ] || cp "$file" "$work/"
done

cd "$work"
exec "$source_dir/build/release/shell/velorin" "$@"
