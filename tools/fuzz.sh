#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address + undefined-behaviour
# sanitizers) and fuzzes one target, or every target, for SECONDS each.
#
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   tools/fuzz.sh all SECONDS [libFuzzer options...]   # in parallel, $FUZZ_JOBS at a time (default 6)
#   tools/fuzz.sh list                                  # the target names
#
# The build is $TROVIK_FUZZ_BUILD_DIR (default build-fuzz). New inputs go to
# <build>/fuzz-work/TARGET (the committed seeds in tests/fuzz/corpus/TARGET are
# read, never written); crash inputs to <build>/fuzz-artifacts/TARGET/, logs
# to <build>/fuzz-logs/TARGET.log. A crash input, once mended, belongs in
# tests/fuzz/regressions/TARGET/. FUZZ_NO_BUILD=1 runs the targets as built.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TROVIK_FUZZ_BUILD_DIR:-build-fuzz}"

fuzz_build() {
  [ -n "${FUZZ_NO_BUILD:-}" ] && return 0
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DTROVIK_BUILD_FUZZ=ON -DTROVIK_BUILD_TESTS=OFF \
      -DTROVIK_BUILD_BENCH=OFF >/dev/null
  fi
  # The build's own lines go to a log; a failed build shows its end, so that a
  # compile error is not lost behind the callers that read this script's output.
  if ! cmake --build "$build" --target fuzz_targets --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" \
    >"$build/fuzz-build.log" 2>&1; then
    echo "fuzz: the fuzz build failed; the end of $build/fuzz-build.log:" >&2
    tail -n 40 "$build/fuzz-build.log" >&2
    return 1
  fi
}

# Runs one target for $2 seconds; prints "TARGET: N executions, ..." at the end.
fuzz_one() {
  local target="$1" seconds="$2"
  shift 2
  local bin="$build/tests/fuzz/${target}_fuzz"
  [ -x "$bin" ] || { echo "no fuzz target \"$target\" (tools/fuzz.sh list)" >&2; return 2; }
  local work="$build/fuzz-work/$target" artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$work" "$artifacts" "$build/fuzz-logs"
  local dict=()
  [ -f "tests/fuzz/dict/$target.dict" ] && dict=(-dict="tests/fuzz/dict/$target.dict")
  local log="$build/fuzz-logs/$target.log" status=0
  "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dict[@]}" "$@" "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} executions in ${seconds} s, no crash"
  else
    echo "$target: FAILED (status $status) after ${runs:-?} executions; see $log and $artifacts"
  fi
  return "$status"
}

[ $# -ge 1 ] || { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
fuzz_build
targets=$(cat "$build/fuzz_targets.txt")
case "$1" in
  list) echo "$targets" | tr ' ' '\n' ;;
  all)
    [ $# -ge 2 ] || { echo "usage: tools/fuzz.sh all SECONDS" >&2; exit 2; }
    seconds="$2"
    shift 2
    export -f fuzz_one
    export build
    # One line per target; the run fails when any target found something.
    printf '%s\n' $targets | xargs -P "${FUZZ_JOBS:-6}" -I{} bash -c 'fuzz_one "$@"' _ {} "$seconds" "$@"
    ;;
  *)
    [ $# -ge 2 ] || { echo "usage: tools/fuzz.sh TARGET SECONDS" >&2; exit 2; }
    fuzz_one "$@"
    ;;
esac
