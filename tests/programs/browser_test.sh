#!/usr/bin/env bash
# A real browser as a display: Chromium shows the page of a headless display,
# pixel for pixel as mfi-render draws the same state, with the fade and the
# stale mark, and finds the display again after a restart.
# Usage: browser_test.sh BUILD_DIR
set -euo pipefail
command -v chromium >/dev/null || { echo "browser_test: chromium is not installed (scripts/deps.sh test)"; exit 77; }
exec python3 "$(dirname "$0")/../browser/page_test.py" "$1"
