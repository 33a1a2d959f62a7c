#!/usr/bin/env bash
# The loading screen: a rising pair of soft bell notes.
. "$(dirname "$0")/lib.sh"
note sine 660 0.07 -10
note sine 990 0.18 -10
finish "$1"
