#!/usr/bin/env bash
# Plays the random player (`monkey`) for a long time: EVENTS moves in all,
# spread over the packs of tests/monkey/packs.txt in runs of CHUNK moves, one
# seed a run (SEED, SEED+1, ...). Runs vary the device (language, screen and
# safe area, platform) and keep one private data directory a pack, so later
# runs play on the progress earlier ones made. Prints a line a run and the
# totals; stops at the first finding (exit 3) or crash (exit 1), keeps that
# run's output and prints the command that plays it again.
#
#   tools/monkey.sh [EVENTS] [SEED]        (defaults: 1000000, 1)
#   TROVIK_BUILD_DIR (default build), TROVIK_MONKEY_CHUNK (default 25000)
set -euo pipefail
cd "$(dirname "$0")/.."
events="${1:-1000000}"
seed="${2:-1}"
chunk="${TROVIK_MONKEY_CHUNK:-25000}"
build="${TROVIK_BUILD_DIR:-build}"
bin="$build/trovik-headless"
if [ ! -x "$bin" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TROVIK_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target trovik-headless >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

langs=(en ja ko zh-Hans zh-Hant fr)
screens=("" "--screen 1080x2340 --safe-area 0,0,88,68" "--screen 1536x2048" "--screen 640x1136 --safe-area 10,10,40,20")
platforms=(headless android ios linux)
names=(); rootsOf=()
while read -r name roots; do
  case "$name" in ''|'#'*) continue ;; esac
  names+=("$name"); rootsOf+=("$roots")
done < tests/monkey/packs.txt

played=0; runs=0; peak=0
start=$(date +%s)
while [ "$played" -lt "$events" ]; do
  for i in "${!names[@]}"; do
    [ "$played" -lt "$events" ] || break
    name="${names[$i]}"
    n=$(( events - played < chunk ? events - played : chunk ))
    args=()
    for r in ${rootsOf[$i]}; do args+=(--content "tests/fixtures/$r"); done
    args+=(--content content --lang "${langs[$(( runs % ${#langs[@]} ))]}")
    args+=(${screens[$(( runs / ${#names[@]} % ${#screens[@]} ))]})
    args+=(--platform "${platforms[$(( runs % ${#platforms[@]} ))]}")
    mkdir -p "$work/save-$name"
    args+=(--save-dir "$work/save-$name")
    script="$work/script.txt"
    { [ -f "tests/monkey/allow/$name.txt" ] && cat "tests/monkey/allow/$name.txt"; echo "monkey $n $seed"; } > "$script"
    t0=$(date +%s.%N)
    rc=0
    "$bin" "${args[@]}" --script "$script" > "$work/out.txt" 2> "$work/err.txt" || rc=$?
    t1=$(date +%s.%N)
    last="$(tail -n 1 "$work/out.txt")"
    if [ "$rc" -ne 0 ] || [ -s "$work/err.txt" ]; then
      keep="$(mktemp -d /tmp/trovik-monkey-XXXXXX)"
      cp "$work/out.txt" "$work/err.txt" "$script" "$keep/"
      # The progress the run started from is gone by now; its end is kept.
      cp -r "$work/save-$name" "$keep/save"
      echo "monkey: pack $name seed $seed: exit $rc after $played earlier moves without a finding" >&2
      echo "  $last" >&2
      head -n 20 "$work/err.txt" >&2
      echo "  output kept in $keep; play it again with:" >&2
      echo "  $bin ${args[*]} --script $keep/script.txt" >&2
      [ "$rc" -eq 3 ] && exit 3
      exit 1
    fi
    rss=$(sed -n 's/.*rssPeakKiB=\([0-9]*\).*/\1/p' <<<"$last")
    [ "${rss:-0}" -gt "$peak" ] && peak=$rss
    played=$(( played + n )); runs=$(( runs + 1 ))
    printf 'monkey: %-12s seed %-5s %7d moves %6.1f s  peak %6d KiB  (%d in all)\n' \
      "$name" "$seed" "$n" "$(awk "BEGIN { print $t1 - $t0 }")" "${rss:-0}" "$played"
    seed=$(( seed + 1 ))
  done
done
echo "monkey: $played moves in $runs runs without a finding, $(( $(date +%s) - start )) s, peak resident memory ${peak} KiB"
