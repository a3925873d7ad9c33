#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures: bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build/release}
status=0
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || status=1
done
exit $status
