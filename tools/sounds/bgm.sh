#!/usr/bin/env bash
# The background music: eight bars of a light plucked tune over a sine bass,
# in C major, made to loop (it starts and ends on the tonic).
# encode: vorbis
. "$(dirname "$0")/lib.sh"
beat=0.3
while read -r high low; do
  if [ "$high" = "-" ]; then rest "$beat"; else chord "$high" "$low" "$beat" -14; fi
done <<'TUNE'
523 131
659 131
784 196
659 196
587 147
698 147
880 220
698 220
659 165
784 165
988 247
784 247
698 175
659 175
587 196
- -
523 131
659 131
784 196
1047 196
988 196
784 196
698 175
587 175
659 131
587 131
523 131
494 123
523 131
- -
523 131
- -
TUNE
finish "$1"
