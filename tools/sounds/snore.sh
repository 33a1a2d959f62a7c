#!/usr/bin/env bash
# A sleeper's snore: a slow, low, wobbling rumble.
. "$(dirname "$0")/lib.sh"
note brownnoise 0 0.7 -6 synth 0.7 sine amod 3 lowpass 400
finish "$1"
