#!/usr/bin/env bash
# A clock starting: tick, tock, tick, tock.
. "$(dirname "$0")/lib.sh"
for f in 2400 1800 2400 1800; do
  note square "$f" 0.03 -6 vol 0.5 lowpass 3000
  rest 0.22
done
finish "$1"
