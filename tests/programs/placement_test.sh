#!/usr/bin/env bash
# The display's placement options under Xvfb, each display on ports of its
# own: two displays side by side fed by one sender each keep their own
# placement; frameless and full screen on an 800 x 480 screen; a settings
# file that would lose the window is mended; the stale mark appears when the
# telemetry stops and goes with the next line. With SHOTS=DIR set, the
# screen is saved there at each step, to be looked at.
# Usage: placement_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"

shot() { if [[ -n "${SHOTS:-}" ]]; then import -window root "$SHOTS/$1.png"; fi; }

if [[ "${1:-}" == --inside ]]; then
  build=$2 phase=$3
  mfi="$build/app/mfi" send="$build/tools/send/mfi-send"
  pids=()
  trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT
  start() {  # NAME OPTIONS...: a display whose settings file is NAME.txt
    local name=$1; shift
    "$mfi" --config "$name.txt" "$@" >"$name.log" 2>&1 &
    pids+=($!)
    eval "${name}_pid=$!"
  }
  stop() {  # NAME: asks the display to close, as the desktop does, and waits
    local pid_var="${1}_pid" status=0
    kill -TERM "${!pid_var}"
    wait "${!pid_var}" || status=$?
    [[ $status -eq 0 ]] || { cat "$1.log" >&2; fail "$1 ended with status $status"; }
  }
  has_window() { local pid_var="${1}_pid"; [[ -n "$(window_of "${!pid_var}")" ]]; }

  case "$phase" in
    side-by-side)
      udp_left=$(free_port udp) udp_right=$(free_port udp)
      printf '0\r\n0\r\n640\r\n1\r\nudp\r\n' >left.txt
      printf '640\r\n0\r\n640\r\n1\r\nudp\r\n' >right.txt
      start left --udp-port "$udp_left" --tcp-port "$(free_port tcp)"
      start right --udp-port "$udp_right" --tcp-port "$(free_port tcp)"
      eventually has_window left || fail "no left window"
      eventually has_window right || fail "no right window"
      "$send" --udp --port "$udp_left" --demo --seconds 3 >/dev/null 2>&1 &
      senders=($!)
      "$send" --udp --port "$udp_right" --demo --seconds 3 >/dev/null 2>&1 &
      senders+=($!)
      sleep 2
      [[ "$(geometry "$(window_of "$left_pid")")" == "0 0 640 400" ]] || fail "left at $(geometry "$(window_of "$left_pid")")"
      [[ "$(geometry "$(window_of "$right_pid")")" == "640 0 640 400" ]] || fail "right at $(geometry "$(window_of "$right_pid")")"
      shot side-by-side
      wait "${senders[@]}"
      stop left
      stop right
      cmp -s left.txt <(printf '0\r\n0\r\n640\r\n1\r\nudp\r\n') || fail "left kept: $(od -c left.txt)"
      cmp -s right.txt <(printf '640\r\n0\r\n640\r\n1\r\nudp\r\n') || fail "right kept: $(od -c right.txt)"
      ;;
    small-screen)
      printf '0\r\n0\r\n800\r\n1\r\nudp\r\n' >bezel.txt
      start bezel --frameless --udp-port "$(free_port udp)" --tcp-port "$(free_port tcp)"
      eventually has_window bezel || fail "no frameless window"
      at_bezel() { [[ "$(geometry "$(window_of "$bezel_pid")")" == "0 0 800 500" ]]; }
      eventually at_bezel || fail "frameless at $(geometry "$(window_of "$bezel_pid")"), expected 0 0 800 500"
      shot frameless
      stop bezel
      cmp -s bezel.txt <(printf '0\r\n0\r\n800\r\n1\r\nudp\r\n') || fail "frameless wrote back: $(od -c bezel.txt)"

      printf '100\r\n50\r\n640\r\n1\r\nudp\r\n' >full.txt
      start full --fullscreen --udp-port "$(free_port udp)" --tcp-port "$(free_port tcp)"
      eventually has_window full || fail "no full-screen window"
      fills() { [[ "$(geometry "$(window_of "$full_pid")")" == "0 0 800 480" ]]; }
      eventually fills || fail "full screen at $(geometry "$(window_of "$full_pid")"), expected 0 0 800 480"
      shot fullscreen
      stop full
      cmp -s full.txt <(printf '100\r\n50\r\n640\r\n1\r\nudp\r\n') || fail "full screen wrote back: $(od -c full.txt)"

      # Settings that would lose the window: too narrow and far off the screen.
      printf '100000\r\n-50000\r\n0\r\n1\r\nudp\r\n' >lost.txt
      start lost --udp-port "$(free_port udp)" --tcp-port "$(free_port tcp)"
      eventually has_window lost || fail "the mended window was not shown"
      mended() { [[ "$(geometry "$(window_of "$lost_pid")")" == "640 0 160 100" ]]; }
      eventually mended || fail "mended window at $(geometry "$(window_of "$lost_pid")"), expected 640 0 160 100"
      stop lost
      cmp -s lost.txt <(printf '640\r\n0\r\n160\r\n1\r\nudp\r\n') || fail "mended window wrote back: $(od -c lost.txt)"
      ;;
    stale)
      udp=$(free_port udp)
      printf '0\r\n0\r\n1024\r\n1\r\nudp\r\n' >stale.txt
      start stale --stale-after 0.5 --udp-port "$udp" --tcp-port "$(free_port tcp)"
      eventually has_window stale || fail "no window"
      # The centre of the mark's band, in window pixels (1024 x 640 shows 1024 x 650).
      marked() { [[ "$(pixel 512 167)" == "#C80000" ]]; }
      eventually marked || fail "no mark after 0.5 s without telemetry: $(pixel 512 167)"
      shot stale-marked
      cleared() { printf '1000 300 70 2 10 0 3 1 $' >"/dev/udp/127.0.0.1/$udp" && [[ "$(pixel 512 167)" != "#C80000" ]]; }
      eventually cleared || fail "the mark stayed after a line came"
      shot stale-cleared
      eventually marked || fail "the mark did not come back when the telemetry stopped again"
      # Lines the display rejects are no telemetry: the mark stays while they come.
      (while :; do printf '1000 300 nan 2 $' >"/dev/udp/127.0.0.1/$udp"; sleep 0.05; done) &
      rejecting=$!
      sleep 1
      [[ "$(pixel 512 167)" == "#C80000" ]] || fail "rejected lines cleared the mark: $(pixel 512 167)"
      kill "$rejecting"
      wait "$rejecting" 2>/dev/null || true
      stop stale
      ;;
  esac
  exit 0
fi

build=$(cd "${1:?usage: placement_test.sh BUILD_DIR}" && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
begin_window_test Xvfb xprop xwininfo xdotool import python3
under_xvfb 1280x1024x24 bash "$script" --inside "$build" side-by-side
under_xvfb 800x480x24 bash "$script" --inside "$build" small-screen
under_xvfb 1280x1024x24 bash "$script" --inside "$build" stale
echo "placement test passed"
