#!/usr/bin/env bash
# A ghost's "oooOOooo": a soft tone sliding up and down with a slow wobble.
. "$(dirname "$0")/lib.sh"
note sine 330:440 0.45 -6 vol 0.8 tremolo 6 40
note sine 440:300 0.55 -6 vol 0.8 tremolo 6 40
finish "$1"
