#!/usr/bin/env bash
# The display's pace wherever its window is: `mfi` under Xvfb and openbox
# with the demo flight arriving at 60 lines a second over UDP, 10 s in each
# of four conditions: its window in front with the focus, covered by another
# window that has the focus, visible but not focused, and minimised. For each:
# frames a second (the frames the display runs), pictures a second (the
# paints it sends to the X server) and its CPU as a percentage of one core.
# Prints "key value unit" lines; with MFI_BENCH_SHOTS=DIR it also saves a
# screenshot of each condition there.
# Usage: display_pace.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/display_session.sh"
session_isolate "$@"
build=$(cd "${1:?usage: display_pace.sh BUILD_DIR}" && pwd)

readonly kOuterWidth=1024
readonly kSettleSeconds=1
readonly kMeasureSeconds=10

session_start "$build" $kOuterWidth
session_send "$build"
sleep 2

# Another X program's window: xmessage, WIDTHxHEIGHT+X+Y. Each has a title of
# its own, so that the window of the one closed before, which the X server
# may still list for a moment, is never taken for it.
other_windows_started=0
start_other_window() {
  other_windows_started=$((other_windows_started + 1))
  local title="another window $other_windows_started"
  xmessage -title "$title" -geometry "$1" "another window" >/dev/null 2>&1 &
  cover_pid=$!
  find_other() { other_window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [[ -n $other_window ]]; }
  session_eventually find_other || { echo "xmessage did not show a window" >&2; exit 1; }
}

stop_other_window() {
  kill "$cover_pid" 2>/dev/null || true
  wait "$cover_pid" 2>/dev/null || true
  cover_pid=
}

focused() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }
# Asks the window manager to activate a window until it has the focus; a
# request it receives before it manages the window is lost.
take_focus() { focused "$1" || { xdotool windowactivate "$1" 2>/dev/null; focused "$1"; }; }
minimised() { xwininfo -id "$mfi_window" | grep -q 'Map State: IsUnMapped'; }
minimise() { minimised || { xdotool windowminimize "$mfi_window" 2>/dev/null; minimised; }; }

measure() {
  local name=$1 frames0 pictures0 frames1 pictures1 wall0 wall1 cpu0 cpu1
  sleep $kSettleSeconds
  read -r frames0 pictures0 _ <<<"$(session_counts)"
  wall0=$(session_now)
  cpu0=$(session_cpu_seconds "$mfi_pid")
  sleep $kMeasureSeconds
  read -r frames1 pictures1 _ <<<"$(session_counts)"
  wall1=$(session_now)
  cpu1=$(session_cpu_seconds "$mfi_pid")
  [[ -n ${MFI_BENCH_SHOTS:-} ]] && import -window root "$MFI_BENCH_SHOTS/$name.png"
  awk -v n="$name" -v f=$((frames1 - frames0)) -v p=$((pictures1 - pictures0)) -v w0="$wall0" -v w1="$wall1" \
      -v c0="$cpu0" -v c1="$cpu1" 'BEGIN {
    s = w1 - w0
    printf "%s.frames_per_second %.1f /s\n", n, f / s
    printf "%s.pictures_per_second %.1f /s\n", n, p / s
    printf "%s.cpu_percent %.1f %%\n", n, 100 * (c1 - c0) / s
  }'
}

session_eventually take_focus "$mfi_window" || { echo "the display's window did not take the focus" >&2; exit 1; }
measure front

start_other_window 1280x1024+0+0
session_eventually take_focus "$other_window" || { echo "the covering window did not take the focus" >&2; exit 1; }
measure covered
stop_other_window

start_other_window 300x60+0+940
session_eventually take_focus "$other_window" || { echo "the other window did not take the focus" >&2; exit 1; }
measure unfocused
stop_other_window

session_eventually minimise || { echo "the display's window did not minimise" >&2; exit 1; }
measure minimised
