#!/usr/bin/env bash
# A request to end the display (SIGTERM, SIGINT, SIGHUP) under Xvfb, in a
# table of cases: while it runs, the window closes as its close button does
# and the settings are written back; while a start-up error is on the screen
# (its UDP port is taken), the message goes and the program ends, with a
# failing status. Each display listens on ports of its own.
# Usage: termination_signals_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

if [[ "${1:-}" == --inside ]]; then
  mfi=$2
  readonly kSettings=$'100\r\n50\r\n800\r\n1\r\nudp\r\n'
  # signal, situation, the exit status expected
  cases=(
    "TERM running 0" "INT running 0" "HUP running 0"
    "TERM start-up-error 1" "INT start-up-error 1" "HUP start-up-error 1"
  )
  for case in "${cases[@]}"; do
    read -r signal situation expected <<<"$case"
    printf '%s' "$kSettings" >config.txt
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
    kill -"$signal" "$pid"
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    eventually ended || { kill -KILL "$pid" 2>/dev/null || true; fail "$case: still running after SIG$signal"; }
    status=0
    wait "$pid" || status=$?
    [[ -z "$holder" ]] || kill "$holder"
    [[ $status -eq $expected ]] || { cat mfi.log >&2; fail "$case: exit status $status, expected $expected"; }
    if [[ $situation == running ]]; then
      cmp -s config.txt <(printf '%s' "$kSettings") || fail "$case: config.txt written back as: $(od -c config.txt)"
    else
      grep -q "cannot listen on udp port $udp" mfi.log || fail "$case: no start-up error on stderr: $(cat mfi.log)"
    fi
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
