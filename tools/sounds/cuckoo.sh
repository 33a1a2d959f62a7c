#!/usr/bin/env bash
# A cuckoo clock striking: "cu-ckoo", twice, a falling third on a soft wooden pipe.
. "$(dirname "$0")/lib.sh"
for _ in 1 2; do
  note triangle 784 0.16 -6 vol 0.7
  note triangle 659 0.3 -6 vol 0.7
  rest 0.12
done
finish "$1"
