#!/usr/bin/env bash
# A bus coming along the road: a low engine drone that swells and fades.
. "$(dirname "$0")/lib.sh"
note sawtooth 55:70 2.0 -4 vol 0.4 lowpass 400 tremolo 14 30 fade t 0.8 2.0 0.8
finish "$1"
