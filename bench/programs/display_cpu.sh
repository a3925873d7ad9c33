#!/usr/bin/env bash
# The display's CPU use as a cockpit runs it: `mfi` under Xvfb and openbox,
# its window 1024 pixels wide (the width it takes without saved settings),
# frames at their own pace (at most 30 a second). After start-up, 10 s
# without telemetry (the simulator paused or not started); then, after a
# warm-up, 30 s with the demo flight arriving at 60 lines a second over UDP.
# Figures: user + system seconds of all its threads as a percentage of one
# core (also the least and most of the three 10 s thirds), CPU per frame,
# frames and pictures a second, pixels sent to the X server a frame, peak
# resident memory, and the X server's CPU beside it, which the display
# causes but does not pay. Prints "key value unit" lines.
# Usage: display_cpu.sh BUILD_DIR [FLIGHT]   (FLIGHT: demo, the default, or a recorded flight)
set -euo pipefail
source "$(dirname "$0")/display_session.sh"
session_isolate "$@"
build=$(cd "${1:?usage: display_cpu.sh BUILD_DIR [FLIGHT]}" && pwd)
flight=$(session_flight "${2:-demo}")

readonly kOuterWidth=1024
readonly kStartSeconds=5
readonly kWarmUpSeconds=3
readonly kSpanSeconds=10

# "WALL CPU FRAMES PICTURES PIXELS XCPU" now.
sample() { echo "$(session_now) $(session_cpu_seconds "$mfi_pid") $(session_counts) $(session_cpu_seconds "$xvfb_pid")"; }

session_start "$build" $kOuterWidth
sleep $kStartSeconds
idle=("$(sample)")
sleep $kSpanSeconds
idle+=("$(sample)")

session_send "$build" "$flight"
sleep $kWarmUpSeconds
flying=("$(sample)")
for third in 1 2 3; do
  sleep $kSpanSeconds
  flying+=("$(sample)")
done
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$mfi_pid/status")
client=$(xwininfo -id "$mfi_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')

printf '%s\n' "${idle[@]}" "${flying[@]}" | awk -v peak="$peak_kb" -v client="$client" '
  { wall[NR] = $1; cpu[NR] = $2; frames[NR] = $3; pictures[NR] = $4; pixels[NR] = $5; xcpu[NR] = $6 }
  function share(a, b) { return 100 * (cpu[b] - cpu[a]) / (wall[b] - wall[a]) }
  END {
    printf "window_client %s px\n", client
    printf "idle.cpu_percent %.1f %%\n", share(1, 2)
    printf "idle.frames_per_second %.1f /s\n", (frames[2] - frames[1]) / (wall[2] - wall[1])
    printf "idle.pictures_per_second %.1f /s\n", (pictures[2] - pictures[1]) / (wall[2] - wall[1])
    seconds = wall[6] - wall[3]; f = frames[6] - frames[3]
    least = 1e9; most = 0
    for (k = 3; k < 6; ++k) {
      if (share(k, k + 1) < least) least = share(k, k + 1)
      if (share(k, k + 1) > most) most = share(k, k + 1)
    }
    printf "seconds %.1f s\n", seconds
    printf "cpu_percent %.1f %%\n", share(3, 6)
    printf "cpu_percent_thirds_least %.1f %%\n", least
    printf "cpu_percent_thirds_most %.1f %%\n", most
    printf "frames_per_second %.1f /s\n", f / seconds
    printf "pictures_per_second %.1f /s\n", (pictures[6] - pictures[3]) / seconds
    printf "pixels_sent_per_frame %.0f px\n", (f > 0 ? (pixels[6] - pixels[3]) / f : 0)
    printf "cpu_per_frame %.2f ms\n", (f > 0 ? 1000 * (cpu[6] - cpu[3]) / f : 0)
    printf "peak_rss %.1f MB\n", peak / 1024
    printf "xserver_cpu_percent %.1f %%\n", 100 * (xcpu[6] - xcpu[3]) / seconds
  }'
