#!/usr/bin/env bash
# Remakes every picture and sound of the sample game from its source, then the
# manifest the content test checks them against:
#   art/PATH.svg          -> content/PATH.png          (rsvg-convert, at the SVG's own size)
#   tools/sounds/NAME.sh  -> content/Sounds/NAME.wav   (a sox recipe; NAME.ogg, Ogg Vorbis,
#                                                      when the recipe says "# encode: vorbis")
#   art/manifest.tsv      every source and output with a hash of each
# Nothing is downloaded. Run from anywhere: tools/make_content.sh
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in rsvg-convert optipng sox python3; do
  command -v "$tool" >/dev/null || { echo "make_content: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

render() {
  local svg=$1 out=content/${1#art/}
  out=${out%.svg}.png
  mkdir -p "$(dirname "$out")"
  rsvg-convert --format png -o "$out" "$svg"
  # Losslessly smaller files: the same pixels, about 30 % less to download.
  optipng -quiet -o2 -strip all "$out"
}
export -f render
find art -name '*.svg' -print0 | sort -z | xargs -0 -n 1 -P "$(nproc)" bash -c 'render "$0"'

mkdir -p content/Sounds
for recipe in tools/sounds/*.sh; do
  [ "$(basename "$recipe")" = lib.sh ] && continue
  name=$(basename "$recipe" .sh)
  # Music is long: Vorbis keeps it a tenth of the size of the WAV.
  if grep -qx '# encode: vorbis' "$recipe"; then
    rm -f "content/Sounds/$name.wav"
    bash "$recipe" "content/Sounds/$name.ogg"
  else
    bash "$recipe" "content/Sounds/$name.wav"
  fi
done

python3 tools/content_manifest.py
echo "make_content: $(find art -name '*.svg' | wc -l) pictures, $(($(ls tools/sounds/*.sh | wc -l) - 1)) sounds"
