# What the program tests share; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A free port for a protocol (tcp or udp), chosen by the system.
free_port() {
  python3 -c "import socket,sys; s=socket.socket(socket.AF_INET, socket.SOCK_STREAM if sys.argv[1]=='tcp' else socket.SOCK_DGRAM); s.bind(('127.0.0.1',0)); print(s.getsockname()[1])" "$1"
}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual_screen.sh"

# Waits up to five seconds for a command to succeed.
eventually() { within_tenths 50 "$@"; }

# Runs a command with DISPLAY set to an X server of its own (see
# start_virtual_screen) with a screen of SCREEN, and returns its status.
# Usage: under_xvfb SCREEN COMMAND...
under_xvfb() {
  local screen=$1 state status=0
  shift
  state=$(mktemp -d)
  if ! start_virtual_screen "$screen" "$state"; then
    cat "$state/xvfb.log" >&2
    rm -rf "$state"
    fail "Xvfb did not start"
  fi
  DISPLAY=$virtual_screen "$@" || status=$?
  kill "$virtual_screen_pid" 2>/dev/null || true
  wait "$virtual_screen_pid" 2>/dev/null || true
  rm -rf "$state"
  return "$status"
}
