#!/usr/bin/env bash
# Something unlocked or solved: three rising bell notes.
. "$(dirname "$0")/lib.sh"
note sine 784 0.09 -10
note sine 988 0.09 -10
note sine 1319 0.3 -10
finish "$1"
