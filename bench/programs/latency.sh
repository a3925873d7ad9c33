#!/usr/bin/env bash
# Runs latency_bench (the display's own window receiving 1,000 datagrams at
# 60 a second) under Xvfb and openbox, in a network namespace of its own.
# The datagrams hold one moment of a cruise, or the lines of FLIGHT in turn.
# Usage: latency.sh BUILD_DIR [FLIGHT]   (FLIGHT: demo, the default, or a recorded flight)
set -euo pipefail
source "$(dirname "$0")/display_session.sh"
session_isolate "$@"
build=$(cd "${1:?usage: latency.sh BUILD_DIR [FLIGHT]}" && pwd)
flight=$(session_flight "${2:-demo}")
flight_option=()
[[ $flight != demo ]] && flight_option=(--flight "$flight")
session_start_x
cd "$session_dir"
"$build/bench/latency_bench" "${flight_option[@]}" 2>"$session_dir/latency.log" || { status=$?; cat "$session_dir/latency.log" >&2; exit $status; }
