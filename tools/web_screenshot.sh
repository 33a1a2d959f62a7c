#!/usr/bin/env bash
# The README's picture of the browser build: the page in a phone-sized
# viewport, in stage 1 (docs/web.png unless a file is given).
set -euo pipefail
cd "$(dirname "$0")/.."
web=${TROVIK_WEB_DIR:-build-web}
scripts/web.sh --no-serve >/dev/null
[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
file=$(realpath -m "${1:-docs/web.png}")
tests/web/serve.sh "$web/site" node tests/web/phone_shot.mjs "$file"
echo "$file"
