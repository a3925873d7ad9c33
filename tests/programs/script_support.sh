# What the program tests share; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to five seconds for a command to succeed.
eventually() {
  local try
  for try in $(seq 50); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A free port for a protocol (tcp or udp), chosen by the system.
free_port() {
  python3 -c "import socket,sys; s=socket.socket(socket.AF_INET, socket.SOCK_STREAM if sys.argv[1]=='tcp' else socket.SOCK_DGRAM); s.bind(('127.0.0.1',0)); print(s.getsockname()[1])" "$1"
}

# Runs a command with DISPLAY set to an X server of its own, a virtual screen
# of SCREEN (width x height x depth), and returns its status. The server picks
# a free display itself, so tests that run side by side never pick the same
# one; a display lost to another server starting at the same moment is
# picked again. -noreset: by default the server restarts whenever its last
# client leaves, and a window that connects at that moment is refused.
# Usage: under_xvfb SCREEN COMMAND...
under_xvfb() {
  local screen=$1 state server= display= attempt status=0
  shift
  state=$(mktemp -d)
  for attempt in 1 2 3; do
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$state/display" 2>"$state/xvfb.log" &
    server=$!
    if eventually test -s "$state/display"; then
      display=:$(cat "$state/display")
      if eventually xprop -display "$display" -root >/dev/null 2>&1; then break; fi
    fi
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  done
  if [[ -z $server ]]; then
    cat "$state/xvfb.log" >&2
    rm -rf "$state"
    fail "Xvfb did not start"
  fi
  DISPLAY=$display "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$state"
  return "$status"
}
