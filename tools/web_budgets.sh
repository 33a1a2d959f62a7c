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
# Every file of the site, and what one visit fetches: everything but the
# faces of the languages it does not show (an English or Japanese visit).
echo "file                      raw    gzip -9     brotli"
total_raw=0 total_gz=0 total_br=0 visit_gz=0 visit_br=0
while read -r f; do
  raw=$(stat -c %s "$f"); gz=$(gzip -9 -c "$f" | wc -c); br=$(brotli -q 11 -c "$f" | wc -c)
  total_raw=$((total_raw + raw)); total_gz=$((total_gz + gz)); total_br=$((total_br + br))
  case "$f" in */fonts/ko.otf | */fonts/zh-*) ;; *) visit_gz=$((visit_gz + gz)); visit_br=$((visit_br + br)) ;; esac
  printf "%-18s %10d %10d %10d\n" "${f#"$web"/site/}" "$raw" "$gz" "$br"
done < <(find "$web/site" -type f | sort)
printf "%-18s %10d %10d %10d\n" "whole site" "$total_raw" "$total_gz" "$total_br"
printf "%-18s %10s %10d %10d\n" "one visit (en, ja)" "" "$visit_gz" "$visit_br"
tests/web/serve.sh "$web/site" node tests/web/measure.mjs "${1:-5}"
