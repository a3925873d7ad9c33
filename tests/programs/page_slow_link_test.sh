#!/usr/bin/env bash
# The page over a 1 Mbit/s link with a 100 ms round trip: its first picture
# within 8 s of a first visit and 2 s of a later one, then at least 20 frames
# a second of the recorded flight.
# Usage: page_slow_link_test.sh BUILD_DIR
set -euo pipefail
command -v chromium >/dev/null || { echo "page_slow_link_test: chromium is not installed (scripts/deps.sh test)"; exit 77; }
exec python3 "$(dirname "$0")/../browser/slow_link_test.py" "$1"
