#!/usr/bin/env bash
# A real browser shows the part of the surface the display says (the screen
# alone, cropped as mfi-render draws it) at the brightness its push-buttons
# and keys set, kept across a reload.
# Usage: page_view_test.sh BUILD_DIR
set -euo pipefail
command -v chromium >/dev/null || { echo "page_view_test: chromium is not installed (scripts/deps.sh test)"; exit 77; }
exec python3 "$(dirname "$0")/../browser/view_test.py" "$1"
