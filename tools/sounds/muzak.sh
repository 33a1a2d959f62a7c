#!/usr/bin/env bash
# Lift music: a cheerful little tune on a soft square wave, a touch too slow.
. "$(dirname "$0")/lib.sh"
note square 523 0.18 -8 vol 0.4 lowpass 1800
note square 659 0.18 -8 vol 0.4 lowpass 1800
note square 784 0.18 -8 vol 0.4 lowpass 1800
note square 659 0.18 -8 vol 0.4 lowpass 1800
note square 698 0.36 -8 vol 0.4 lowpass 1800
note square 587 0.36 -8 vol 0.4 lowpass 1800
finish "$1"
