#!/usr/bin/env bash
# A smoke alarm: four shrill beeps.
. "$(dirname "$0")/lib.sh"
for _ in 1 2 3 4; do
  note square 3100 0.14 -6 vol 0.4
  rest 0.08
done
finish "$1"
