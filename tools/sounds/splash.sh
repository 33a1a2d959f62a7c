#!/usr/bin/env bash
# A wheel through a puddle: a wet burst of noise falling away.
. "$(dirname "$0")/lib.sh"
note pinknoise 0 0.6 3 vol 0.9 bandpass 1500 1200 fade q 0.01 0.6 0.5
finish "$1"
