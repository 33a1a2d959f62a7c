#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture: the sample game's first
# stage in Japanese as a new player first sees it (the tap tutorial over the
# door), rendered off-screen by the game itself (`trovik --screenshot`), so it
# needs no display.
#
#   tools/make_screenshot.sh [BUILD_DIR] [OUTPUT]   (defaults: build, docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${TROVIK_BUILD_DIR:-build}}"
out="${2:-docs/screenshot.png}"
bin="$build/trovik"
[ -x "$bin" ] || { echo "make_screenshot: $bin is not built (scripts/build.sh)" >&2; exit 2; }
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
"$bin" --lang ja --save-dir "$save" --screenshot "$out" --frames 60 --script - >/dev/null <<'SCRIPT'
wait 4
stage 0
SCRIPT
echo "make_screenshot: wrote $out"
