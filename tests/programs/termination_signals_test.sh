#!/usr/bin/env bash
# A request to end the display (SIGTERM, SIGINT, SIGHUP) under Xvfb, in a
# table of cases: while it runs, the window closes as its close button does
# and the settings are written back; while a start-up error is on the screen
# (its UDP port is taken), the message goes and the program ends, with a
# failing status; while a frame error is on the screen, the message goes and
# the settings are written back; while the message that the settings cannot
# be saved is on the screen (the settings file is a folder), the message goes
# and the program ends with a failing status. Each display listens on ports
# of its own.
# Usage: termination_signals_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

# Asks the window to close as a window manager's close button does
# (WM_DELETE_WINDOW); Xvfb alone has no window manager to ask.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}

if [[ "${1:-}" == --inside ]]; then
  mfi=$2
  readonly kSettings=$'100\r\n50\r\n800\r\n1\r\nudp\r\n'
  # signal, situation, the exit status expected
  cases=(
    "TERM running 0" "INT running 0" "HUP running 0"
    "TERM start-up-error 1" "INT start-up-error 1" "HUP start-up-error 1"
    "TERM frame-error 0" "INT frame-error 0" "HUP frame-error 0"
    "TERM save-error 1" "INT save-error 1" "HUP save-error 1"
  )
  for case in "${cases[@]}"; do
    read -r signal situation expected <<<"$case"
    rm -rf config.txt
    if [[ $situation == save-error ]]; then mkdir config.txt; else printf '%s' "$kSettings" >config.txt; fi
    udp=$(free_port udp)
    holder=
    if [[ $situation == start-up-error ]]; then
      # Holds the UDP port, so that the display's start-up stops at its message.
      python3 -c "import socket,sys,time; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(('0.0.0.0', int(sys.argv[1]))); time.sleep(60)" "$udp" &
      holder=$!
      sleep 0.3
    fi
    "$mfi" --udp-port "$udp" --tcp-port "$(free_port tcp)" >mfi.log 2>&1 &
    pid=$!
    shown() { [[ -n "$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1)" ]]; }
    # A display that ended already cannot be killed: the message must still say why.
    eventually shown || { kill -KILL "$pid" 2>/dev/null || true; cat mfi.log >&2; fail "$case: nothing shown"; }
    window=$(xdotool search --pid "$pid" --onlyvisible | head -n 1)
    case $situation in
      # A load factor far beyond any scale, from a misbehaving bridge.
      frame-error) python3 -c "import socket,sys; socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(b'0 0 0 0 0 0 0 927 \$', ('127.0.0.1', int(sys.argv[1])))" "$udp" ;;
      save-error) close_window "$window" ;;
    esac
    box_shown() { [[ $(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | wc -l) -ge 2 ]]; }
    if [[ $situation == *-error && $situation != start-up-error ]]; then
      eventually box_shown || { kill -KILL "$pid" 2>/dev/null || true; cat mfi.log >&2; fail "$case: no message box"; }
    fi
    kill -"$signal" "$pid"
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    eventually ended || { kill -KILL "$pid" 2>/dev/null || true; fail "$case: still running after SIG$signal"; }
    status=0
    wait "$pid" || status=$?
    [[ -z "$holder" ]] || kill "$holder"
    [[ $status -eq $expected ]] || { cat mfi.log >&2; fail "$case: exit status $status, expected $expected"; }
    case $situation in
      running | frame-error)
        cmp -s config.txt <(printf '%s' "$kSettings") || fail "$case: config.txt written back as: $(od -c config.txt)" ;;
      start-up-error)
        grep -q "cannot listen on udp port $udp" mfi.log || fail "$case: no start-up error on stderr: $(cat mfi.log)" ;;
      save-error)
        grep -q "Could not save config.txt: it is not a file" mfi.log || fail "$case: no save error on stderr: $(cat mfi.log)" ;;
    esac
  done
  echo "termination signals test passed"
  exit 0
fi

build=$(cd "${1:?usage: termination_signals_test.sh BUILD_DIR}" && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
for tool in Xvfb xprop xdotool python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (make deps installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
under_xvfb 1280x1024x24 bash "$script" --inside "$build/app/mfi"
