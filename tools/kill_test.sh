#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments while it saves, N times
# (default 1000), checking the progress file after every kill: it must parse,
# hold a record that was written, and no temporary file may pile up. The test
# command runs the same check with 200 kills.
#
#   tools/kill_test.sh [N] [BUILD_DIR]      (defaults: 1000, build-test)
# TROVIK_KILL_SEED=S repeats the kill moments of an earlier run.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
build="${2:-${TROVIK_BUILD_DIR:-build-test}}"
bin="$build/tests/savefaults_tests"
[ -x "$bin" ] || { echo "kill_test: $bin is not built (ninja -C $build savefaults_tests)" >&2; exit 2; }
TROVIK_KILLS="$kills" exec "$bin" --gtest_filter='SaveKill.*'
