#!/usr/bin/env bash
# The display as a cockpit builder mounts it behind a hardware MFD frame,
# under openbox on Xvfb: the screen alone at a brightness, compared pixel by
# pixel with mfi-render's picture; the brightness keys and push-buttons, and
# the brightness remembered in its own file while the settings file stays as
# it was; a frameless window moved and resized by dragging it with the mouse,
# written back on close (and left as it was after a mere click); full screen
# on the second of two monitors, and a monitor name that does not exist
# refused with the names that do. With SHOTS=DIR set, the screen is saved
# there at each step.
# Usage: panel_mount_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"

shot() { if [[ -n "${SHOTS:-}" ]]; then import -window root "$SHOTS/$1.png"; fi; }

# A cruise with every instrument away from its rest.
readonly kLine='1000 300 70 2 10 0 3 1.5 -1.5 0.5 0 0 0 0 0 0 760 20 0 0 70 500 500 900 900 90 5000 0.5 0 1 $'
# The screen inside the bezel, in pixels of the picture: width x height + left + top.
readonly kScreenArea=874x500+77+71

if [[ "${1:-}" == --inside ]]; then
  build=$2 phase=$3
  mfi="$build/app/mfi" render="$build/tools/render/mfi-render"
  pids=()
  trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT
  if [[ "$phase" == two-monitors ]]; then
    # One X screen shown on two monitors side by side, as a second monitor
    # plugged in beside the first one is.
    xrandr --setmonitor LEFT 1024/271x768/203+0+0 screen >/dev/null
    xrandr --setmonitor RIGHT 800/211x600/159+1024+0 none >/dev/null
  fi
  openbox --sm-disable >openbox.log 2>&1 &
  pids+=($!)
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  eventually wm_ready || { cat openbox.log >&2; fail "openbox did not start"; }

  settings() { printf '%s\r\n%s\r\n%s\r\n1\r\nudp\r\n' "$@"; }
  start() {  # NAME OPTIONS...: a display whose settings file is NAME.txt, fed the line above
    local name=$1 port
    shift
    port=$(free_port udp)
    "$mfi" --config "$name.txt" --udp-port "$port" --tcp-port "$(free_port tcp)" "$@" >"$name.log" 2>&1 &
    pids+=($!)
    eval "${name}_pid=$! ${name}_port=$port"
  }
  feed() { local port_var="${1}_port"; printf '%s' "$kLine" >"/dev/udp/127.0.0.1/${!port_var}"; }
  window() { local pid_var="${1}_pid"; window_of "${!pid_var}"; }
  has_window() { [[ -n "$(window "$1")" ]]; }
  framed_at() { [[ "$(outer_frame "$(window "$1")")" == "$2" ]]; }
  stop() {  # NAME: closes the display as the desktop does
    local name=$1 pid_var="${1}_pid" status=0
    kill -TERM "${!pid_var}"
    wait "${!pid_var}" || status=$?
    [[ $status -eq 0 ]] || { cat "$name.log" >&2; fail "$name ended with status $status"; }
  }
  settings_kept() {  # NAME LEFT TOP WIDTH
    cmp -s "$1.txt" <(settings "$2" "$3" "$4") || fail "$1 wrote back: $(od -c "$1.txt")"
  }
  # Whether the window shows the screen alone of mfi-render's picture of the
  # line at PERCENT of its brightness, every pixel and channel to within one level.
  shows_screen_dimmed() {  # NAME PERCENT
    feed "$1"
    import -window "$(window "$1")" -depth 8 rgb:shown.rgb 2>/dev/null || return 1
    python3 - "$2" <<'EOF'
import sys
percent = int(sys.argv[1])
shown, expected = open("shown.rgb", "rb").read(), open("screen.rgb", "rb").read()
sys.exit(len(shown) != len(expected) or any(abs(s * 100 - e * percent) > 100 for s, e in zip(shown, expected)))
EOF
  }
  # The red, green and blue of a screen pixel, decimal.
  rgb_at() { import -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | tr -s ' ' | sed 's/^ //'; }

  case "$phase" in
    screen-only)
      "$render" --line "$kLine" --png picture.png
      convert picture.png -crop "$kScreenArea" +repage -depth 8 rgb:screen.rgb
      settings 0 0 874 >panel.txt
      start panel --frameless --screen-only --brightness 30
      eventually has_window panel || fail "no screen-only window"
      # The screen's own proportions: 874 x 500.
      eventually framed_at panel "0 0 874 500" || fail "screen only at $(outer_frame "$(window panel)"), expected 0 0 874 500"
      eventually shows_screen_dimmed panel 30 || fail "the screen is not shown alone at 30 %"
      shot screen-only-30
      # Keys typed on the keyboard, once a click has given the window the focus.
      xdotool mousemove 400 250 click 1
      xdotool key plus
      eventually shows_screen_dimmed panel 40 || fail "+ did not brighten the screen to 40 %"
      xdotool key minus minus Page_Down
      eventually shows_screen_dimmed panel 10 || fail "- - and Page Down did not dim the screen to 10 %"
      xdotool key Page_Up
      eventually shows_screen_dimmed panel 20 || fail "Page Up did not brighten the screen to 20 %"
      stop panel
      settings_kept panel 0 0 874
      cmp -s panel.txt.brightness <(printf '20\r\n') || fail "brightness kept as: $(od -c panel.txt.brightness 2>&1)"
      # The next run starts where this one was left, and changes nothing it does not change.
      touch -d '2001-01-01' panel.txt.brightness
      start panel --frameless --screen-only
      eventually has_window panel || fail "no screen-only window, second run"
      eventually shows_screen_dimmed panel 20 || fail "the remembered 20 % was not shown"
      stop panel
      [[ "$(stat -c %Y panel.txt.brightness)" == "$(date -d 2001-01-01 +%s)" ]] || fail "an unchanged brightness was written"
      settings_kept panel 0 0 874
      ;;
    push-buttons)
      settings 0 0 1024 >bezel.txt
      start bezel --frameless
      eventually has_window bezel || fail "no frameless window"
      eventually framed_at bezel "0 0 1024 640" || fail "frameless at $(outer_frame "$(window bezel)")"
      # The screen's background at (940, 150) of the picture, shown at (940, 148) in 1024 x 640.
      at_full() { feed bezel; [[ "$(rgb_at 940 148)" == "233 233 243" ]]; }
      eventually at_full || fail "the screen's background at full brightness is $(rgb_at 940 148)"
      # The push-buttons of the top row, above the sun and МФИ: the last one
      # brightens, the one beside it dims; both at y 35.5 of the picture.
      click_at() { xdotool mousemove "$1" "$2" click 1; }
      for _ in 1 2 3; do click_at 820 35; done
      click_at 907 35
      at_80() { [[ "$(rgb_at 940 148)" == "186 186 194" ]]; }
      eventually at_80 || fail "after three dimmer presses and one brighter: $(rgb_at 940 148), expected 80 %"
      # Elsewhere a click changes nothing, nor does it move a window it does not drag.
      click_at 600 20
      sleep 0.3
      at_80 || fail "a click beside the buttons changed the brightness: $(rgb_at 940 148)"
      shot push-buttons-80
      stop bezel
      settings_kept bezel 0 0 1024
      cmp -s bezel.txt.brightness <(printf '80\r\n') || fail "brightness kept as: $(od -c bezel.txt.brightness 2>&1)"
      ;;
    drag)
      settings 100 100 640 >moved.txt
      start moved --frameless
      eventually has_window moved || fail "no frameless window"
      eventually framed_at moved "100 100 640 400" || fail "frameless at $(outer_frame "$(window moved)")"
      # Moved by its middle, in steps as a hand drags it.
      xdotool mousemove 300 200 mousedown 1
      for step in 1 2 3 4; do xdotool mousemove $((300 + 50 * step)) $((200 + 25 * step)); sleep 0.05; done
      xdotool mouseup 1
      eventually framed_at moved "300 200 640 400" || fail "dragged to $(outer_frame "$(window moved)"), expected 300 200 640 400"
      # Resized by its bottom-right corner, at (939, 599): 160 wider keeps 1.6 to 1.
      xdotool mousemove 935 595 mousedown 1
      for step in 1 2 3 4; do xdotool mousemove $((935 + 40 * step)) 595; sleep 0.05; done
      xdotool mouseup 1
      eventually framed_at moved "300 200 800 500" || fail "resized to $(outer_frame "$(window moved)"), expected 300 200 800 500"
      shot dragged
      stop moved
      settings_kept moved 300 200 800

      # The screen alone keeps its own proportions: 974 wide, 557 high.
      settings 0 0 874 >screen.txt
      start screen --frameless --screen-only
      eventually has_window screen || fail "no screen-only window"
      eventually framed_at screen "0 0 874 500" || fail "screen only at $(outer_frame "$(window screen)")"
      xdotool mousemove 870 495 mousedown 1
      for step in 1 2 3 4; do xdotool mousemove $((870 + 25 * step)) 495; sleep 0.05; done
      xdotool mouseup 1
      eventually framed_at screen "0 0 974 557" || fail "screen only resized to $(outer_frame "$(window screen)")"
      stop screen
      settings_kept screen 0 0 974

      # A click, or a drag back to where it began, places nothing: the file stays as it was.
      settings 100 100 640 >clicked.txt
      start clicked --frameless
      eventually has_window clicked || fail "no frameless window to click"
      eventually framed_at clicked "100 100 640 400" || fail "frameless at $(outer_frame "$(window clicked)")"
      xdotool mousemove 400 300 click 1
      sleep 0.3
      framed_at clicked "100 100 640 400" || fail "a click moved the window to $(outer_frame "$(window clicked)")"
      xdotool mousemove 400 300 mousedown 1 mousemove 500 350
      sleep 0.2
      xdotool mousemove 400 300 mouseup 1
      eventually framed_at clicked "100 100 640 400" || fail "a drag back left the window at $(outer_frame "$(window clicked)")"
      stop clicked
      settings_kept clicked 100 100 640
      ;;
    two-monitors)
      status=0
      "$mfi" --fullscreen=NOWHERE >refused.log 2>&1 || status=$?
      [[ $status -eq 2 ]] || fail "an unknown monitor ended with status $status"
      grep -qx 'mfi: no screen named NOWHERE (screens: LEFT, RIGHT)' refused.log || fail "refused with: $(cat refused.log)"

      settings 100 50 640 >right.txt
      start right --fullscreen=RIGHT
      eventually has_window right || fail "no full-screen window"
      on_right() { [[ "$(geometry "$(window right)")" == "1024 0 800 600" ]]; }
      eventually on_right || fail "full screen at $(geometry "$(window right)"), expected the right monitor, 1024 0 800 600"
      state=$(xprop -id "$(window right)" _NET_WM_STATE)
      [[ "$state" == *_NET_WM_STATE_FULLSCREEN* ]] || fail "not in the full-screen state: $state"
      # 800 x 600 shows the 1024 x 650 page 800 x 508, with bars of 46 rows above and below.
      letterboxed() {
        feed right
        local at
        for at in "1424 0" "1424 45" "1424 554" "1823 599"; do [[ "$(pixel $at)" == "#000000" ]] || return 1; done
        for at in "1424 300" "1100 300"; do [[ "$(pixel $at)" != "#000000" ]] || return 1; done
      }
      eventually letterboxed || fail "not letterboxed on the right monitor"
      shot full-screen-right
      stop right
      settings_kept right 100 50 640

      # The screen alone, letterboxed in its own proportions: 800 x 458, bars of 71 rows.
      settings 100 50 640 >screen.txt
      start screen --fullscreen=RIGHT --screen-only
      eventually has_window screen || fail "no full-screen window of the screen alone"
      screen_on_right() { [[ "$(geometry "$(window screen)")" == "1024 0 800 600" ]]; }
      eventually screen_on_right || fail "the screen alone at $(geometry "$(window screen)"), expected 1024 0 800 600"
      screen_letterboxed() {
        feed screen
        local at
        for at in "1424 70" "1424 529"; do [[ "$(pixel $at)" == "#000000" ]] || return 1; done
        # The screen's colour reaches the picture's edges: no housing is shown.
        [[ "$(rgb_at 1024 300)" != "0 0 0" && "$(rgb_at 1823 300)" != "0 0 0" ]]
      }
      eventually screen_letterboxed || fail "the screen alone is not letterboxed on the right monitor"
      shot full-screen-right-screen-only
      stop screen
      settings_kept screen 100 50 640
      ;;
  esac
  exit 0
fi

build=$(cd "${1:?usage: panel_mount_test.sh BUILD_DIR}" && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
begin_window_test Xvfb openbox xprop xwininfo xdotool xrandr import convert python3
under_xvfb 1280x1024x24 bash "$script" --inside "$build" screen-only
under_xvfb 1280x1024x24 bash "$script" --inside "$build" push-buttons
under_xvfb 1280x1024x24 bash "$script" --inside "$build" drag
under_xvfb 1824x768x24 bash "$script" --inside "$build" two-monitors
echo "panel mount test passed"
