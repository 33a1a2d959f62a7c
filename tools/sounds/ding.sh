#!/usr/bin/env bash
# A lift's bell: one clear note with a long tail.
. "$(dirname "$0")/lib.sh"
note sine 1047 0.6 -10 synth 0.6 sine mix 2094
finish "$1"
