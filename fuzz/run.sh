#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, ASan, UBSan) and runs each for a
# bounded time: fuzz/run.sh [SECONDS]. The telemetry parser, then the drawing
# list messages a browser is sent.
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

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  fuzz/draw_list_message_fuzz.cpp display/draw_list_message.cpp display/draw_list.cpp \
  -o "$out/draw_list_message_fuzz"
mkdir -p "$out/draw_list_corpus"
"$out/draw_list_message_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/draw_list_corpus"
