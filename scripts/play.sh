#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game on the bundled sample content.
# Until the game window exists this runs the headless runner through the launch.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build="${TROVIK_BUILD_DIR:-build}"
if [ -x "$build/trovik" ]; then
  exec "$build/trovik" "$@"
fi
printf 'wait 4\ndump\n' | exec "$build/trovik-headless" --script - "$@"
