#!/usr/bin/env bash
# Measures the browser build against its budgets: the site's compressed
# transfer size (< 3 MB), navigation to the first drawn frame (< 1.5 s) and a
# frame of stage 1 (< 4 ms) in headless chromium. Builds the site first.
#   tools/web_budgets.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
web=${TROVIK_WEB_DIR:-build-web}
scripts/web.sh --no-serve >/dev/null
[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
echo "file                 raw      gzip -9    brotli"
total_raw=0 total_gz=0 total_br=0
for f in "$web"/site/*; do
  raw=$(stat -c %s "$f"); gz=$(gzip -9 -c "$f" | wc -c); br=$(brotli -q 11 -c "$f" | wc -c)
  total_raw=$((total_raw + raw)); total_gz=$((total_gz + gz)); total_br=$((total_br + br))
  printf "%-14s %10d %10d %10d\n" "$(basename "$f")" "$raw" "$gz" "$br"
done
printf "%-14s %10d %10d %10d\n" total "$total_raw" "$total_gz" "$total_br"
tests/web/serve.sh "$web/site" node tests/web/measure.mjs "${1:-5}"
