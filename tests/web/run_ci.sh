#!/usr/bin/env bash
# The browser build and its end-to-end test in Debian's chromium, as the test
# command runs them after the desktop suites: scripts/web.sh builds the site,
# puppeteer-core (from the npm registry; it downloads no browser) drives the
# page, and the desktop's off-screen render of the same moments is the
# reference for the pixels.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
desktop=${TROVIK_DESKTOP_BIN:-$root/${TROVIK_BUILD_DIR:-build-test}/trovik}
web=${TROVIK_WEB_DIR:-build-web}
start=$(date +%s)
scripts/web.sh --no-serve
built=$(date +%s)
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  touch tests/web/node_modules
fi
out="$root/$web/test-output"
rm -rf "$out"
tests/web/serve.sh "$web/site" node tests/web/play_test.mjs --desktop "$desktop" --out "$out"
echo "web: build $((built - start)) s, test $(( $(date +%s) - built )) s"
