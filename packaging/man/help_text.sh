#!/bin/sh
# What help2man reads from a program: its --version as it is, and its --help
# without the usage lines at the top, which the manual page replaces with a
# synopsis of its own.
#   help_text.sh [EMULATOR...] PROGRAM --help|--version
"$@" | awk 'NR == 1 && /^usage:/ { usage = 1; next } usage && /^ / { next } { usage = 0; print }'
