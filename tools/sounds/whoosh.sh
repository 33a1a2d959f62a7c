#!/usr/bin/env bash
# Wind, a gust or a fall: noise swept through a band.
. "$(dirname "$0")/lib.sh"
note pinknoise 0 0.5 -8 bandpass 900 600
finish "$1"
