#!/usr/bin/env bash
# Configures and builds trovik into build/ (or $TROVIK_BUILD_DIR).
# Extra arguments go to the CMake configure step, e.g. -DTROVIK_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TROVIK_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TROVIK_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
