#!/usr/bin/env bash
# Installs what is needed, builds everything with the address and
# undefined-behaviour sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export TROVIK_BUILD_DIR="${TROVIK_BUILD_DIR:-build-test}"
export TROVIK_BUILD_TYPE="${TROVIK_BUILD_TYPE:-Debug}"
# Line tables are enough for the sanitizers' stack traces and build faster
# than full debug information.
scripts/build.sh -DTROVIK_SANITIZE=ON -DTROVIK_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$TROVIK_BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 300
# Every reader of outside data under libFuzzer (a clang build of its own).
tests/fuzz/run_ci.sh
# The browser build, played in Debian's chromium (its own build directory, build-web).
tests/web/run_ci.sh
