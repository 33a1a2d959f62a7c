#!/usr/bin/env bash
# An item found: two bright notes a fifth apart.
. "$(dirname "$0")/lib.sh"
note triangle 880 0.08 -8
note triangle 1320 0.16 -8
finish "$1"
