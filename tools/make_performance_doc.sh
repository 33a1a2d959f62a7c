#!/usr/bin/env bash
# Remakes docs/performance.md: every benchmark of bench/ with its target and
# the ratio the target is judged by (one run, Release, the fastest of three
# repetitions, fifteen for the checker's searches), then the peer table of tools/compare_peers.sh.
#
#   tools/make_performance_doc.sh [BUILD_DIR] [RUNS]   (defaults: build-perf, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-perf}"
runs="${2:-10}"
if [ ! -x "$build/bench/trovik_bench" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C "$build" trovik_bench trovik trovik-headless >/dev/null
fi
json="$(mktemp)"
memory="$(mktemp)"
searches="$(mktemp)"
trap 'rm -f "$json" "$memory" "$searches"' EXIT
# Every benchmark but the resident-memory one and the checker's searches,
# three repetitions each; that one once, in a process of its own, so it reads
# a stage's memory and not what earlier benchmarks (or its own earlier
# repetitions) left in the process. A search lasts a few tens of
# milliseconds, which a neighbour's burst on a shared machine stretches by
# half: the searches get fifteen repetitions, in a run of their own.
"$build/bench/trovik_bench" --benchmark_repetitions=3 --benchmark_filter='-BM_GameStageResidentMemory|BM_Prove' \
  --benchmark_format=json >"$json" 2>/dev/null
"$build/bench/trovik_bench" --benchmark_repetitions=15 --benchmark_filter=BM_Prove \
  --benchmark_format=json >"$searches" 2>/dev/null
"$build/bench/trovik_bench" --benchmark_filter=BM_GameStageResidentMemory \
  --benchmark_format=json >"$memory" 2>/dev/null
peers="$(tools/compare_peers.sh "$build" "$runs" 2>/dev/null)"
# The browser's section is measured by tools/web_budgets.sh and kept as it is.
browser="$(awk '/^## Browser/{p=1} p' docs/performance.md 2>/dev/null || true)"
python3 tools/performance_table.py "$json" "$peers" "$memory" "$searches" >docs/performance.md.new
[ -z "$browser" ] || printf '%s\n' "$browser" >>docs/performance.md.new
mv docs/performance.md.new docs/performance.md
echo "docs/performance.md remade"
