# Sourced by the window benchmarks. A session is an X server (Xvfb) with the
# openbox window manager and, for most, the display program `mfi` started
# with the frame probe preloaded and with settings choosing UDP, and the demo
# sender at 60 lines a second. The display's ports are fixed, so the benchmark runs in a
# network namespace of its own where no other display can hold them.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual_screen.sh"

readonly kSkip=77
readonly kCaption="Зелвар МФИ"
readonly kScreen=1280x1024x24
readonly kTelemetryRate=60

# A command that ends a benchmark says so, with its line: a failure that
# names nothing cannot be told from one that does not matter.
set -o errtrace
trap 'echo "${BASH_SOURCE[0]##*/}:$LINENO: \"$BASH_COMMAND\" failed with status $?" >&2' ERR

# Re-runs the calling script in a private network namespace with its loopback
# up; where namespaces are not allowed, the ports must be free.
session_isolate() {
  if [[ -z ${MFI_BENCH_NAMESPACE:-} ]] && unshare -rn true 2>/dev/null; then
    exec unshare -rn env MFI_BENCH_NAMESPACE=1 bash "$0" "$@"
  fi
  if [[ -n ${MFI_BENCH_NAMESPACE:-} ]]; then
    ip link set lo up
    return
  fi
  # /proc/net lists ports in hexadecimal: 4E71 is 20081, 4E73 is 20083.
  if grep -qiE '^ *[0-9]+: [0-9A-F]+:(4E71|4E73) ' /proc/net/tcp /proc/net/udp /proc/net/tcp6 /proc/net/udp6 2>/dev/null; then
    echo "SKIP: the display's ports 20081/20083 are in use and no network namespace can be made"
    exit $kSkip
  fi
}

# Waits up to ten seconds (session_wait_tenths) for a command to succeed.
session_eventually() { within_tenths "${session_wait_tenths:-100}" "$@"; }

# An X server with openbox: sets session_dir (a temporary directory, the
# current one of the programs started), DISPLAY and xvfb_pid.
session_start_x() {
  session_dir=$(mktemp -d)
  trap session_stop EXIT
  if ! start_virtual_screen $kScreen "$session_dir"; then
    cat "$session_dir/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=$virtual_screen
  xvfb_pid=$virtual_screen_pid
  openbox --sm-disable >"$session_dir/openbox.log" 2>&1 &
  wm_pid=$!
  # xdotool activates windows only once the window manager says it can.
  wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
  session_eventually wm_ready || { cat "$session_dir/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
}

# session_start BUILD_DIR OUTER_WIDTH [COMMAND...]: the X server, then the
# display with the probe and its window; a command given runs the display
# (valgrind, for one). Sets mfi_pid and mfi_window.
session_start() {
  local build=$1 width=$2
  shift 2
  session_start_x
  printf '100\r\n50\r\n%s\r\n1\r\nudp\r\n' "$width" >"$session_dir/config.txt"
  (cd "$session_dir" &&
     MFI_PROBE_COUNTS="$session_dir/counts" LD_PRELOAD="$build/bench/libmfi_frame_probe.so" exec "$@" "$build/app/mfi") \
    >"$session_dir/mfi.log" 2>&1 &
  mfi_pid=$!
  find_window() { mfi_window=$(xdotool search --onlyvisible --name "^$kCaption" 2>/dev/null | head -n 1) && [[ -n $mfi_window ]]; }
  session_eventually find_window || { cat "$session_dir/mfi.log" >&2; echo "no display window" >&2; exit 1; }
}

# session_flight FLIGHT: "demo", or the recorded flight's log as a path that
# holds from any directory.
session_flight() { if [[ $1 == demo ]]; then echo demo; else realpath "$1"; fi; }

# session_send BUILD_DIR [FLIGHT]: the demo flight at 60 lines a second, or
# FLIGHT, a recorded flight (bench/flights/), replayed at its recorded pace.
# Sets sender_pid.
session_send() {
  local flight=(--demo --rate $kTelemetryRate)
  [[ -n ${2:-} && $2 != demo ]] && flight=(--replay "$2")
  "$1/tools/send/mfi-send" --udp "${flight[@]}" >"$session_dir/send.log" 2>&1 &
  sender_pid=$!
}

session_stop() {
  local pid
  for pid in ${sender_pid:-} ${mfi_pid:-} ${cover_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -n ${session_dir:-} ]] && rm -rf "$session_dir"
}

# "FRAMES PICTURES PIXELS" counted so far by the probe.
session_counts() { od -An -t u8 -N24 -w24 "$session_dir/counts" | awk '{print $1, $2, $3}'; }

# CPU seconds (user + system, all threads) of a process so far.
session_cpu_seconds() {
  local ticks
  ticks=$(sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}')
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.3f", t / hz}'
}

session_now() { date +%s.%N; }
