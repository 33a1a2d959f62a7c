#!/usr/bin/env bash
# Remakes docs/gallery.md and its pictures (docs/gallery/*.png): one off-screen
# screenshot of every scene and of every stage of the sample game, rendered by
# the game itself (`trovik --screenshot`, no display needed) at half size.
# Stages come from GameData.json in play order, each shown a second after it
# starts, with the first comment of its solution as the caption; connected
# stages are reached by playing their parent's solution up to the line that
# names them.
#
#   tools/make_gallery.sh [BUILD_DIR] [LANG]   (defaults: build, en)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${TROVIK_BUILD_DIR:-build}}"
lang="${2:-en}"
bin="$build/trovik"
[ -x "$bin" ] || { echo "make_gallery: $bin is not built (scripts/build.sh)" >&2; exit 2; }
out=docs/gallery
mkdir -p "$out"
rm -f "$out"/*.png
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A returning player who has seen the opening and the tutorials, so each
# picture shows the scene itself rather than an overlay.
returning='{"_isFirstTime":false,"_isOpeningWatch":true,"_isTutorialWatch":true,"_isSoundEnabled":true,"_progress":0}'

# shot NAME SCRIPT [launch options...]: renders NAME.png after SCRIPT (a file)
shot() {
  local name=$1 script=$2
  shift 2
  local save="$work/save-$name"
  mkdir -p "$save"
  echo "$returning" >"$save/SaveData"
  "$bin" --lang "$lang" --save-dir "$save" --window 360x640 --screenshot "$out/$name.png" \
    --frames 1 --script "$script" "$@" >"$work/$name.log" 2>&1 || {
    echo "make_gallery: $name failed:" >&2
    grep -E '^(E |trovik)' "$work/$name.log" >&2 || tail -5 "$work/$name.log" >&2
    exit 1
  }
}

rows=()  # "name|caption", in gallery order

# Scenes, each started directly and shown once it has settled (NAME|caption|start|script, \n between lines).
scene_rows=(
  "SdkLoad|The start-up scene while the SDKs start|boot|frames 20"
  "Title|The title|Title|frames 0"
  "Opening|The opening cutscene|Opening|wait 2"
  "Select|The stage list|Select|wait 1"
  "Load|The loading screen, on the way into a stage|Select|scene Game load\\nframes 10"
  "LastStageOpening|Before stage 6, the cat sitter|LastStageOpening|wait 2"
  "Ending|After stage 6: the first review ending|Ending|wait 2"
  "LastStageOpening2|Before stage 11, the cuckoo clock|LastStageOpening2|wait 2"
  "Ending2|After stage 11: the second review ending|Ending2|wait 2"
  "FinalEnding|After stage 12: the final ending|FinalEnding|wait 2"
)
for row in "${scene_rows[@]}"; do
  IFS='|' read -r name caption start script <<<"$row"
  printf '%b\n' "$script" >"$work/$name.txt"
  shot "scene-$name" "$work/$name.txt" --start "$start"
  rows+=("scene-$name|$caption")
done

# Stages, in play order.
mapfile -t stages < <(python3 -c 'import json; [print(p) for p in json.load(open("content/GameData.json"))["levelDatas"]]')
for i in "${!stages[@]}"; do
  stem=$(basename "${stages[$i]}" .json)
  solution="content/Solutions/$stem.txt"
  caption="Stage $((i + 1))"
  [ -f "$solution" ] && caption="$caption: $(sed -n '2s/^# *//p' "$solution")"
  printf 'stage %d\nwait 1\n' "$i" >"$work/$stem.txt"
  shot "$stem" "$work/$stem.txt"
  rows+=("$stem|$caption")
  # Connected stages this one leads to: its solution up to the comment that enters them.
  for connected in content/LevelDatas/"${stem}"_*.json; do
    [ -f "$connected" ] && [ -f "$solution" ] || continue
    name=$(basename "$connected" .json)
    marker=$(grep -n -m1 'connected stage' "$solution" | cut -d: -f1 || true)
    [ -n "$marker" ] || continue
    head -n "$((marker - 1))" "$solution" >"$work/$name.txt"
    shot "$name" "$work/$name.txt"
    rows+=("$name|Stage $((i + 1)) continued: $(sed -n "${marker}s/^# *//p" "$solution")")
  done
done

{
  echo "# Gallery"
  echo
  echo "Every scene and every stage of the sample game, rendered off-screen by"
  echo "\`trovik --screenshot\` (language \`$lang\`, half size). Remade by"
  echo "\`tools/make_gallery.sh [BUILD_DIR] [LANG]\`; do not edit by hand."
  echo
  echo "| | | |"
  echo "|---|---|---|"
  line="|"
  n=0
  for row in "${rows[@]}"; do
    IFS='|' read -r name caption <<<"$row"
    line="$line ![$name](gallery/$name.png)<br>$caption |"
    n=$((n + 1))
    if [ $((n % 3)) -eq 0 ]; then
      echo "$line"
      line="|"
    fi
  done
  if [ $((n % 3)) -ne 0 ]; then
    while [ $((n % 3)) -ne 0 ]; do line="$line |"; n=$((n + 1)); done
    echo "$line"
  fi
} >docs/gallery.md
echo "make_gallery: ${#rows[@]} pictures in $out, index docs/gallery.md"
