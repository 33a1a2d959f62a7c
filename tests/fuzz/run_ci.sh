#!/usr/bin/env bash
# The fuzz part of the test command: builds the fuzz targets, replays every
# seed (tests/fuzz/corpus/TARGET) and every kept crash input
# (tests/fuzz/regressions/TARGET), then fuzzes each target for a short time.
#
#   TROVIK_FUZZ_SECONDS   fuzzing time per target (default 10; 0 replays only)
#   TROVIK_FUZZ_BUILD_DIR the fuzz build (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TROVIK_FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${TROVIK_FUZZ_SECONDS:-10}"
export TROVIK_FUZZ_BUILD_DIR="$build"

start=$(date +%s)
targets=$(tools/fuzz.sh list)
echo "fuzz: built in $(($(date +%s) - start)) s: $(echo $targets)"

failed=0
for target in $targets; do
  bin="$build/tests/fuzz/${target}_fuzz"
  # Seeds as a corpus directory (each input run once), kept crash inputs one by one.
  if ! "$bin" -runs=0 -rss_limit_mb=2048 "tests/fuzz/corpus/$target" >"$build/fuzz-replay-$target.log" 2>&1; then
    echo "fuzz: $target fails on a seed; see $build/fuzz-replay-$target.log"
    failed=1
  fi
  if [ -d "tests/fuzz/regressions/$target" ]; then
    mapfile -t kept < <(find "tests/fuzz/regressions/$target" -type f | sort)
    if [ ${#kept[@]} -gt 0 ] &&
       ! "$bin" -rss_limit_mb=2048 "${kept[@]}" >"$build/fuzz-regressions-$target.log" 2>&1; then
      echo "fuzz: $target fails on a kept crash input; see $build/fuzz-regressions-$target.log"
      failed=1
    fi
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz: every seed and kept crash input replayed"

# Targets whose open findings lie in a system library are replayed, not fuzzed
# (tests/fuzz/replay_only.txt says which and why).
replay_only=$(sed -e 's/#.*//' tests/fuzz/replay_only.txt | tr -s ' \n' ' ')
if [ "$seconds" -gt 0 ]; then
  status=0
  for target in $targets; do
    case " $replay_only " in *" $target "*) continue ;; esac
    echo "$target"
  done | xargs -P "$(nproc)" -I{} env FUZZ_NO_BUILD=1 tools/fuzz.sh {} "$seconds" || status=1
  [ "$status" -eq 0 ] || exit 1
fi
echo "fuzz: done in $(($(date +%s) - start)) s"
