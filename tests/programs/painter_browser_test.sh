#!/usr/bin/env bash
# A real browser paints the display's drawing lists: Chromium shows the page
# of a stand-in server, as mfi-render draws the same states, at pixel ratios
# 1, 2 and 3, and keeps, drops and retries its connection as it should.
# Usage: painter_browser_test.sh BUILD_DIR
set -euo pipefail
command -v chromium >/dev/null || { echo "painter_browser_test: chromium is not installed (scripts/deps.sh test)"; exit 77; }
exec python3 "$(dirname "$0")/../browser/painter_test.py" "$1"
