#!/usr/bin/env bash
# Measures the game window's start-up from outside the process: the time from
# starting `trovik` to the exit that follows its first presented frame
# (--exit-after-first-frame), with SDL's offscreen video driver and the dummy
# sound driver, so it runs on a machine without a display. Prints each run, the
# best and the median, and the resident memory the process peaked at.
#
#   tools/measure_startup.sh [BUILD_DIR] [RUNS]      (defaults: build, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${TROVIK_BUILD_DIR:-build}}"
runs="${2:-10}"
bin="$build/trovik"
[ -x "$bin" ] || { echo "measure_startup: $bin is not built (scripts/build.sh)" >&2; exit 2; }
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# One run to warm the file cache, as a second launch of a desktop game is.
"$bin" --save-dir "$save" --exit-after-first-frame --lang ja >/dev/null 2>&1

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$bin" --save-dir "$save" --exit-after-first-frame --lang ja >/dev/null 2>"$save/err"
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
ms() { printf '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 )); }
printf 'runs (ms):'
for t in "${times[@]}"; do printf ' %s' "$(ms "$t")"; done
printf '\nbest %s ms, median %s ms (start to exit after the first frame)\n' \
  "$(ms "${sorted[0]}")" "$(ms "${sorted[$(( ${#sorted[@]} / 2 ))]}")"
grep -h "first frame" "$save/err" | sed 's/^I /in the process: /' || true

if [ -x /usr/bin/time ]; then
  /usr/bin/time -f 'peak resident memory: %M kB' "$bin" --save-dir "$save" --exit-after-first-frame --lang ja \
    2>&1 >/dev/null | grep 'peak resident'
fi
