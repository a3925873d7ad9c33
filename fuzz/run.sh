#!/usr/bin/env bash
# Builds the telemetry fuzzer with clang (libFuzzer, ASan, UBSan) and runs it
# for a bounded time: fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  fuzz/telemetry_fuzz.cpp telemetry/flight_state.cpp telemetry/telemetry_parser.cpp telemetry/telemetry_intake.cpp \
  -o "$out/telemetry_fuzz"
cp fuzz/seeds/* "$out/corpus/" 2>/dev/null || true
"$out/telemetry_fuzz" -max_total_time="$seconds" -max_len=20000 -print_final_stats=1 "$out/corpus"
