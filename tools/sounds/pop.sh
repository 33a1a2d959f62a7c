#!/usr/bin/env bash
# Something appears: a quick upward blip.
. "$(dirname "$0")/lib.sh"
note sine 400-1200 0.09 -10
finish "$1"
