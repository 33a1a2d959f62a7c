#!/usr/bin/env bash
# A cat's hiss: a burst of bright noise.
. "$(dirname "$0")/lib.sh"
note whitenoise 0 0.45 -6 vol 0.4 highpass 2500
finish "$1"
