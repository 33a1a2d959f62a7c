#!/usr/bin/env bash
# A wooden door: two low knocks on a rumble of noise.
. "$(dirname "$0")/lib.sh"
note brownnoise 0 0.12 -4 synth 0.12 sine mix 180 lowpass 900
note brownnoise 0 0.16 -4 synth 0.16 sine mix 140 lowpass 700
finish "$1"
