#!/usr/bin/env bash
# A cat's meow: a nasal tone that bends up and back down.
. "$(dirname "$0")/lib.sh"
note sawtooth 520:760 0.16 0 vol 0.9 bandpass 1100 900
note sawtooth 760:480 0.26 0 vol 0.9 bandpass 1100 900
finish "$1"
