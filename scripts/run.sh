#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on a working folder
# (default: ~/zev-trabajo), whose lookup tables it fills from data/ the first time.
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
cd "$work"
# The program fills the lookup tables of a working folder that has none from these files.
export ZEV_DATA_DIR="$source_dir/data"
exec "$source_dir/build/release/shell/velorin" "$@"
