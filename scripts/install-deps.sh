#!/usr/bin/env bash
# Installs every Debian package the program, its tests and its benchmarks need.
# Idempotent: packages already present are left alone and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  g++ clang libclang-rt-14-dev cmake ninja-build ccache pkg-config clang-format
  # user interface and reports
  qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev xvfb xauth fonts-dejavu-core
  # tables, the agency's server, TLS
  libsqlite3-dev sqlite3 libpq-dev postgresql postgresql-client openssl libssl-dev
  # export library
  libxlsxwriter-dev libzip-dev zlib1g-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # readers the tests use to check written files
  libxml2-utils poppler-utils python3-openpyxl python3-docx
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
