#!/usr/bin/env bash
# A wrong move: a low, short buzz, twice.
. "$(dirname "$0")/lib.sh"
note sawtooth 110 0.14 -16
rest 0.05
note sawtooth 104 0.2 -16
finish "$1"
