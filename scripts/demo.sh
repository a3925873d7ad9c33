#!/usr/bin/env bash
# Starts the display with the demo flight: scripts/demo.sh BUILD_DIR
# The display runs in the foreground; the sender stops when the display closes.
set -euo pipefail
build=${1:-build/release}
transport=--tcp
if [ -f config.txt ] && [ "$(sed -n '5p' config.txt | tr -d '\r\t ')" = "udp" ]; then
  transport=--udp
fi
"$build/app/mfi" &
display=$!
sleep 1
"$build/tools/send/mfi-send" "$transport" --demo &
sender=$!
trap 'kill "$sender" 2>/dev/null || true' EXIT
wait "$display"
