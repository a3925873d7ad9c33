#!/usr/bin/env bash
# Runs latency_bench (the display's own window receiving 1,000 datagrams at
# 60 a second) under Xvfb and openbox, in a network namespace of its own.
# Usage: latency.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/display_session.sh"
session_isolate "$@"
build=$(cd "${1:?usage: latency.sh BUILD_DIR}" && pwd)
session_start_x
cd "$session_dir"
"$build/bench/latency_bench" 2>"$session_dir/latency.log" || { status=$?; cat "$session_dir/latency.log" >&2; exit $status; }
