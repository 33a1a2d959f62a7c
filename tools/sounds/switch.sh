#!/usr/bin/env bash
# A wall switch: a short click with a little body under it.
. "$(dirname "$0")/lib.sh"
note square 1760 0.03 -16
note sine 440 0.03 -12
finish "$1"
