#!/usr/bin/env bash
# The display's CPU use as a cockpit runs it: `mfi` under Xvfb and openbox,
# its window 1024 pixels wide (the width it takes without saved settings),
# the demo flight arriving at 60 lines a second over UDP, frames at their own
# pace (at most 30 a second). Over 30 s after a warm-up: user + system
# seconds of all its threads as a percentage of one core (also for each
# 10 s third), CPU per frame, frames and pictures a second, peak resident
# memory; and the X server's CPU beside it, which the display causes but
# does not pay. Prints "key value unit" lines.
# Usage: display_cpu.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/display_session.sh"
session_isolate "$@"
build=$(cd "${1:?usage: display_cpu.sh BUILD_DIR}" && pwd)

readonly kOuterWidth=1024
readonly kWarmUpSeconds=3
readonly kThirdSeconds=10

session_start "$build" $kOuterWidth
sleep $kWarmUpSeconds

read -r frames0 pictures0 <<<"$(session_counts)"
wall=("$(session_now)")
cpu=("$(session_cpu_seconds "$mfi_pid")")
xcpu0=$(session_cpu_seconds "$xvfb_pid")
for third in 1 2 3; do
  sleep $kThirdSeconds
  wall+=("$(session_now)")
  cpu+=("$(session_cpu_seconds "$mfi_pid")")
done
read -r frames1 pictures1 <<<"$(session_counts)"
xcpu1=$(session_cpu_seconds "$xvfb_pid")
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$mfi_pid/status")
client=$(xwininfo -id "$mfi_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')

awk -v w="${wall[*]}" -v c="${cpu[*]}" -v f="$((frames1 - frames0))" -v p="$((pictures1 - pictures0))" \
    -v x0="$xcpu0" -v x1="$xcpu1" -v peak="$peak_kb" -v client="$client" 'BEGIN {
  split(w, wall, " "); split(c, cpu, " ")
  seconds = wall[4] - wall[1]; used = cpu[4] - cpu[1]
  least = 1e9; most = 0
  for (k = 1; k <= 3; ++k) {
    share = 100 * (cpu[k + 1] - cpu[k]) / (wall[k + 1] - wall[k])
    if (share < least) least = share
    if (share > most) most = share
  }
  printf "window_client %s px\n", client
  printf "seconds %.1f s\n", seconds
  printf "cpu_percent %.1f %%\n", 100 * used / seconds
  printf "cpu_percent_thirds_least %.1f %%\n", least
  printf "cpu_percent_thirds_most %.1f %%\n", most
  printf "frames_per_second %.1f /s\n", f / seconds
  printf "pictures_per_second %.1f /s\n", p / seconds
  printf "cpu_per_frame %.2f ms\n", (f > 0 ? 1000 * used / f : 0)
  printf "peak_rss %.1f MB\n", peak / 1024
  printf "xserver_cpu_percent %.1f %%\n", 100 * (x1 - x0) / seconds
}'
