#!/usr/bin/env bash
# Side-by-side start-up of trovik and the engines a small studio would pick
# instead, drawing the same stage-1 frame (the pictures and text dumped from
# the engine): LÖVE (Debian's `love`), pygame (`python3-pygame`) and a bare
# SDL2 program (the floor), under Xvfb. Prints a Markdown table: start to
# first present, start to exit, peak memory and frame time (medians of RUNS
# processes), with the ratios to the floor. Installs the peers when missing.
#
#   tools/compare_peers.sh [BUILD_DIR] [RUNS]      (defaults: build, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${TROVIK_BUILD_DIR:-build}}"
runs="${2:-10}"
for bin in trovik trovik-headless; do
  [ -x "$build/$bin" ] || { echo "compare_peers: $build/$bin is not built" >&2; exit 2; }
done

need=()
command -v love >/dev/null || need+=(love)
# pygame comes with Debian's own Python, whatever python3 is first on PATH.
py=/usr/bin/python3
# The pygame module greets on import; its greeting is no measurement.
export PYGAME_HIDE_SUPPORT_PROMPT=1
"$py" -c 'import pygame' 2>/dev/null || need+=(python3-pygame)
command -v Xvfb >/dev/null || need+=(xvfb)
[ -x /usr/bin/time ] || need+=(time)
pkg-config --exists SDL2_image || need+=(libsdl2-image-dev)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y -q "${need[@]}" >&2
fi

work="$(mktemp -d)"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The frame: stage 1 one second after it opened, as the runner sees it.
printf 'wait 4\nstage 0\nwait 1\ndump\n' |
  "$build/trovik-headless" --lang ja --script - | python3 tools/peers/scene_from_state.py "$PWD/content" >"$work/scene.json"
python3 - "$work/scene.json" >"$work/scene.txt" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print(s["text"])
print(s["background"], 360, 640, 720, 1280)
for p in s["pictures"]:
    print(p["file"], p["x"], p["y"], p["w"], p["h"])
PY
tail -n +2 "$work/scene.txt" >"$work/pictures.txt"
cc -O2 tools/peers/floor.c -o "$work/floor" $(pkg-config --cflags --libs sdl2 SDL2_image)

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

echo "Under Xvfb ($(nproc) processors), medians of $runs processes; trovik to its first frame (start-up scene), SDL_AUDIODRIVER=$SDL_AUDIODRIVER."
echo
python3 tools/peers/measure.py "$runs" \
  "trovik=$build/trovik --save-dir $work/save --exit-after-first-frame --lang ja" \
  "trovik (sound off)=env SDL_AUDIODRIVER=none $build/trovik --save-dir $work/save --exit-after-first-frame --lang ja" \
  "LÖVE 11.4=love $PWD/tools/peers/love $work/scene.txt" \
  "pygame=$py $PWD/tools/peers/peer_pygame.py $work/scene.json" \
  "SDL2 floor=$work/floor $work/pictures.txt"
