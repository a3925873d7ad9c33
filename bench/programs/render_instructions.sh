#!/usr/bin/env bash
# Instructions a whole frame costs on amd64 and on arm64: mfi-render drawing
# a flying moment of the demo flight (the last of a 40 s recording) into its
# picture, N frames less 1 frame, divided by N - 1, so that start-up, the
# arrivals and the PNG are left out. amd64 is counted by callgrind; arm64,
# which valgrind cannot run here, by qemu-user with a plugin of ours
# (bench/qemu/instruction_count.c). About two minutes.
#   bench/programs/render_instructions.sh BUILD_DIR [ARM64_WORK_DIR]
# ARM64_WORK_DIR is where make arm64 left its tree and package (default build/arm64).
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
source "$source/tests/programs/script_support.sh"

readonly kDemoSeconds=40
readonly kManyFrames=101

build=$(cd "${1:?usage: render_instructions.sh BUILD_DIR [ARM64_WORK_DIR]}" && pwd)
arm64=$(cd "${2:-$source/build/arm64}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CACHE_HOME=$arm64/cache XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"

port=$(free_port udp)
"$build/tools/send/mfi-send" --udp --record "$out/demo.log" --listen-port "$port" 2>"$out/recorder.log" &
recorder=$!
recording() { grep -q recording "$out/recorder.log"; }
eventually recording || fail "mfi-send --record did not start"
"$build/tools/send/mfi-send" --udp --port "$port" --demo --seconds $kDemoSeconds 2>/dev/null
kill -INT "$recorder"
wait "$recorder"
cut -f 2- "$out/demo.log" >"$out/demo.lines"

# The arguments of a run of N frames.
frames() { echo --input "$out/demo.lines" --frames "$1" --png "$out/frame.png"; }

amd64_total() {
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.$1" \
    "$build/tools/render/mfi-render" $(frames "$1") >/dev/null 2>&1
  awk '/^totals:/ {print $2}' "$out/callgrind.$1"
}
# Under qemu-user a program's threads run at once, and those of Qt's pool
# that wait do so for more or fewer instructions from run to run (some 1 %
# of start-up): the median of three runs.
arm64_total() {
  for run in 1 2 3; do
    qemu-aarch64 -L "$arm64/sysroot" -E QT_PLUGIN_PATH=/usr/lib/aarch64-linux-gnu/qt6/plugins \
      -plugin "$out/instruction_count.so" "$arm64/root/usr/bin/mfi-render" $(frames "$1") 2>&1 >/dev/null |
      awk '$1 == "instructions:" {print $2}'
  done | sort -n | sed -n 2p
}
gcc -shared -fPIC -O2 -Wall -Wextra -o "$out/instruction_count.so" "$source/bench/qemu/instruction_count.c"

# per_frame ARCHITECTURE TOTAL_OF_1 TOTAL_OF_MANY
per_frame() { awk -v arch="$1" -v one="$2" -v many="$3" -v n=$kManyFrames \
  'BEGIN {printf "%s_instructions_per_frame %.3f M\n", arch, (many - one) / (n - 1) / 1e6}'; }
per_frame amd64 "$(amd64_total 1)" "$(amd64_total $kManyFrames)"
per_frame arm64 "$(arm64_total 1)" "$(arm64_total $kManyFrames)"
