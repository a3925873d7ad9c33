#!/usr/bin/env bash
# Runs the DCS World connector's checks in the stand-in of the game's export
# environment; 77 (skipped) where Lua 5.1 is not installed.
set -euo pipefail
command -v lua5.1 >/dev/null || { echo "lua5.1 is not installed (scripts/deps.sh test)"; exit 77; }
exec lua5.1 "$(dirname "$0")/connector_test.lua"
