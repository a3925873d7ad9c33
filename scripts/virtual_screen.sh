# An X server of its own for the programs' window tests, the benchmarks and
# the package check; sourced, not run.

# Waits up to TENTHS tenths of a second for a command to succeed.
# Usage: within_tenths TENTHS COMMAND...
within_tenths() {
  local tenths=$1 try
  shift
  for try in $(seq "$tenths"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Starts Xvfb with one screen of SCREEN (width x height x depth) and waits
# until it answers. The server picks a free display itself, so programs that
# start servers side by side never pick the same one; a display lost to
# another server starting at the same moment is picked again. -noreset: by
# default the server restarts whenever its last client leaves, and a window
# that connects at that moment is refused. The server's log goes to
# DIR/xvfb.log. Sets virtual_screen (":N") and virtual_screen_pid; returns 1,
# with virtual_screen_pid empty, when no server answered.
# Usage: start_virtual_screen SCREEN DIR
start_virtual_screen() {
  local screen=$1 dir=$2 attempt
  for attempt in 1 2 3; do
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
    virtual_screen_pid=$!
    if within_tenths 100 test -s "$dir/display"; then
      virtual_screen=:$(cat "$dir/display")
      if within_tenths 100 xprop -display "$virtual_screen" -root >/dev/null 2>&1; then return 0; fi
    fi
    kill "$virtual_screen_pid" 2>/dev/null || true
    wait "$virtual_screen_pid" 2>/dev/null || true
  done
  virtual_screen_pid=
  return 1
}
