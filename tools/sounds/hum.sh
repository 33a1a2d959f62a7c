#!/usr/bin/env bash
# A lift motor starting up: a low hum that rises a little, with a rattle of noise.
. "$(dirname "$0")/lib.sh"
note sawtooth 70:110 1.6 -5 vol 0.4 lowpass 500 tremolo 9 40
finish "$1"
