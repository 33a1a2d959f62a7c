#!/usr/bin/env bash
# Installs what is needed, builds the game window and opens it on the bundled
# sample game. Arguments go to the game (see `build/trovik --help`), e.g.
#   scripts/play.sh --lang en --safe-area 0,0,88,68
# Without a display (no DISPLAY or WAYLAND_DISPLAY) the game cannot open a
# window: this says so, and renders the first stage off-screen instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build="${TROVIK_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TROVIK_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target trovik

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  cat >&2 <<MSG
play.sh: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game window cannot open.
Start scripts/play.sh from a desktop session to play. Meanwhile the game is rendered off-screen:
MSG
  tools/make_screenshot.sh "$build" "$build/screenshot.png" >&2
  cat >&2 <<MSG
Look at $build/screenshot.png. To render your own plays off-screen, give a script in the
headless runner's language and the frames to play after it:
  $build/trovik --screenshot shot.png --frames 60 --script play.txt
MSG
  exit 1
fi
exec "$build/trovik" "$@"
