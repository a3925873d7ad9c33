#!/usr/bin/env bash
# The whole display's instructions per frame, which do not drift with the
# machine's load: `mfi` under valgrind's callgrind (all its threads), under
# Xvfb and openbox with its window 1024 pixels wide and the demo flight
# arriving at 60 lines a second over UDP. After start-up the counts are
# zeroed, 20 s later dumped, and divided by the frames run in between (under
# callgrind the display runs about a dozen frames a second, each as it
# would at full speed). Frames that slow outlast their pause and are not
# seen by the probe; they are the calls of the frame loop's `runFrame` that
# callgrind counted. Prints "key value unit" lines.
# Usage: display_instructions.sh BUILD_DIR [FLIGHT]   (FLIGHT: demo, the default, or a recorded flight)
set -euo pipefail
source "$(dirname "$0")/display_session.sh"
session_isolate "$@"
build=$(cd "${1:?usage: display_instructions.sh BUILD_DIR [FLIGHT]}" && pwd)
flight=$(session_flight "${2:-demo}")

readonly kOuterWidth=1024
readonly kWarmUpSeconds=5
readonly kMeasureSeconds=20

session_wait_tenths=600  # start-up under valgrind
session_start "$build" $kOuterWidth valgrind --tool=callgrind --callgrind-out-file=callgrind.out
session_send "$build" "$flight"
sleep $kWarmUpSeconds
callgrind_control --zero "$mfi_pid" >/dev/null 2>&1
read -r _ _ pixels0 <<<"$(session_counts)"
sleep $kMeasureSeconds
read -r _ _ pixels1 <<<"$(session_counts)"
callgrind_control --dump "$mfi_pid" >/dev/null 2>&1
dump="$session_dir/callgrind.out.1"
session_eventually test -s "$dump" || { echo "callgrind wrote no dump" >&2; exit 1; }
instructions=$(awk '/^totals:/ {print $2}' "$dump")
# Function names are written once, then only their numbers: "cfn=(7) name", later "cfn=(7)".
frames=$(awk '
  /^c?fn=\(/ { id = substr($1, index($1, "(")); if (NF > 1) name[id] = $2; callee = id }
  /^calls=/ && name[callee] == "mfi::FrameLoop::runFrame()" { split($1, c, "="); n += c[2] }
  END { print n + 0 }' "$dump")
(( frames > 0 )) || { echo "callgrind counted no frames" >&2; exit 1; }
awk -v i="$instructions" -v f="$frames" -v p=$((pixels1 - pixels0)) 'BEGIN {
  printf "frames %d\n", f
  printf "instructions_per_frame %.3f M\n", i / f / 1e6
  printf "pixels_sent_per_frame %.0f px\n", p / f
}'
