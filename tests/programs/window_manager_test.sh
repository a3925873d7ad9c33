#!/usr/bin/env bash
# The display's placement under a window manager (openbox on Xvfb), as the
# autostart entry of docs/desktops.md runs it: full screen covers the screen
# in the window manager's full-screen state with the page letterboxed; a
# frameless window sits where the settings put it; two displays started
# together keep their own placements, run after run. Each run leaves its
# settings file as it found it. RUNS=N sets how many times the two displays are started
# (default 10); with SHOTS=DIR set, the screen is saved there at each step.
# Usage: window_manager_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"

shot() { if [[ -n "${SHOTS:-}" ]]; then import -window root "$SHOTS/$1.png"; fi; }

# Settings files of two displays side by side, one pair a run, in turn.
readonly kPairs=("0 0 640 | 640 0 640" "0 0 600 | 640 0 600" "100 50 500 | 700 300 560")

if [[ "${1:-}" == --inside ]]; then
  build=$2 phase=$3
  mfi="$build/app/mfi"
  pids=()
  trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT
  openbox --sm-disable >openbox.log 2>&1 &
  pids+=($!)
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  eventually wm_ready || { cat openbox.log >&2; fail "openbox did not start"; }

  settings() { printf '%s\r\n%s\r\n%s\r\n1\r\nudp\r\n' "$@"; }
  start() {  # NAME LEFT TOP WIDTH OPTIONS...: a display whose settings file is NAME.txt
    local name=$1
    settings "$2" "$3" "$4" >"$name.txt"
    shift 4
    "$mfi" --config "$name.txt" --udp-port "$(free_port udp)" --tcp-port "$(free_port tcp)" "$@" >"$name.log" 2>&1 &
    pids+=($!)
    eval "${name}_pid=$!"
  }
  window() { local pid_var="${1}_pid"; window_of "${!pid_var}"; }
  has_window() { [[ -n "$(window "$1")" ]]; }
  framed_at() { [[ "$(outer_frame "$(window "$1")")" == "$2" ]]; }
  stop() {  # NAME LEFT TOP WIDTH: closes the display as the desktop does; its settings must be as they were
    local name=$1 pid_var="${1}_pid" status=0
    kill -TERM "${!pid_var}"
    wait "${!pid_var}" || status=$?
    [[ $status -eq 0 ]] || { cat "$name.log" >&2; fail "$name ended with status $status"; }
    cmp -s "$name.txt" <(settings "$2" "$3" "$4") || fail "$name wrote back: $(od -c "$name.txt")"
  }

  case "$phase" in
    full-screen)
      start full 100 50 640 --fullscreen
      eventually has_window full || fail "no full-screen window"
      fills() { [[ "$(geometry "$(window full)")" == "0 0 1280 1024" ]]; }
      eventually fills || fail "full screen at $(geometry "$(window full)"), expected 0 0 1280 1024"
      state=$(xprop -id "$(window full)" _NET_WM_STATE)
      [[ "$state" == *_NET_WM_STATE_FULLSCREEN* ]] || fail "not in the full-screen state: $state"
      # 1280 x 1024 shows the 1024 x 650 page 1280 x 813, with bars of 105 and 106 rows above and below.
      letterboxed() {
        local at
        for at in "640 0" "640 104" "0 918" "1279 1023"; do [[ "$(pixel $at)" == "#000000" ]] || return 1; done
        for at in "640 105" "640 512" "640 917"; do [[ "$(pixel $at)" != "#000000" ]] || return 1; done
      }
      eventually letterboxed || fail "not letterboxed: top $(pixel 640 104) $(pixel 640 105), bottom $(pixel 640 917) $(pixel 640 918)"
      shot full-screen
      stop full 100 50 640
      ;;
    frameless)
      start bezel 0 0 800 --frameless
      eventually has_window bezel || fail "no frameless window"
      eventually framed_at bezel "0 0 800 500" || fail "frameless at $(outer_frame "$(window bezel)"), expected 0 0 800 500"
      shot frameless
      stop bezel 0 0 800
      ;;
    side-by-side)
      run=$4
      IFS='|' read -r left right <<<"${kPairs[run % ${#kPairs[@]}]}"
      read -r left_x left_y left_w <<<"$left"
      read -r right_x right_y right_w <<<"$right"
      start left "$left_x" "$left_y" "$left_w"
      start right "$right_x" "$right_y" "$right_w"
      left_frame="$left_x $left_y $left_w $(python3 -c "print(round($left_w / 1.6))")"
      right_frame="$right_x $right_y $right_w $(python3 -c "print(round($right_w / 1.6))")"
      eventually has_window left || fail "no left window"
      eventually has_window right || fail "no right window"
      eventually framed_at left "$left_frame" || fail "run $run: left at $(outer_frame "$(window left)"), expected $left_frame"
      eventually framed_at right "$right_frame" || fail "run $run: right at $(outer_frame "$(window right)"), expected $right_frame"
      shot "side-by-side-$run"
      stop left "$left_x" "$left_y" "$left_w"
      stop right "$right_x" "$right_y" "$right_w"
      ;;
  esac
  exit 0
fi

build=$(cd "${1:?usage: window_manager_test.sh BUILD_DIR}" && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
begin_window_test Xvfb openbox xprop xwininfo xdotool import python3
under_xvfb 1280x1024x24 bash "$script" --inside "$build" full-screen
under_xvfb 1280x1024x24 bash "$script" --inside "$build" frameless
for run in $(seq 0 $((${RUNS:-10} - 1))); do
  under_xvfb 1280x1024x24 bash "$script" --inside "$build" side-by-side "$run"
done
echo "window manager test passed"
