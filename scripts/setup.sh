#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing trovik need.
# Idempotent and non-interactive; returns at once when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsimdjson-dev libsqlite3-dev libfmt-dev libcli11-dev libstb-dev libtweeny-dev libmimalloc-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-noto-cjk fontconfig libfontconfig-dev
  python3
  librsvg2-bin optipng sox libsox-fmt-base
  graphviz
  emscripten chromium fonttools brotli dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
