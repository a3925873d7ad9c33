#!/usr/bin/env bash
# The display and mfi-send whose stdout and stderr go into a pipe that
# nobody reads any more (mfi | head, after head has ended): the writes fail,
# the programs go on, and they end as asked with their work saved: the
# display's settings file written back, mfi-send's recording whole.
# Usage: broken_pipe_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

build=$(cd "${1:?usage: broken_pipe_test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 runtime

# Runs COMMAND... with stdout and stderr into a pipe whose reader has gone;
# once READY (a shell command) succeeds, sends FEED (a shell command), then
# signal SIGNAL, and prints the exit status.
# Usage: into_closed_pipe SIGNAL READY FEED COMMAND...
into_closed_pipe() {
  python3 - "$@" <<'PY'
import os, signal, subprocess, sys, time
signal_name, ready, feed, command = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
reader, writer = os.pipe()
os.close(reader)
process = subprocess.Popen(command, stdout=writer, stderr=writer)
os.close(writer)
deadline = time.monotonic() + 10
while subprocess.run(["bash", "-c", ready], stderr=subprocess.DEVNULL).returncode != 0:
    if process.poll() is not None or time.monotonic() > deadline:
        break
    time.sleep(0.1)
subprocess.run(["bash", "-c", feed])
# Past a second, so that the programs' periodic lines have been written too.
time.sleep(1.5)
if process.poll() is None:
    process.send_signal(getattr(signal, "SIG" + signal_name))
try:
    status = process.wait(timeout=10)
except subprocess.TimeoutExpired:
    process.kill()
    status = process.wait()
# As a shell tells a death by signal.
print(128 - status if status < 0 else status)
PY
}

tcp=$(free_port tcp)
udp=$(free_port udp)
printf '100\r\n50\r\n800\r\n1\r\ntcp\r\n' >config.txt
status=$(into_closed_pipe TERM \
  "python3 -c 'import socket; socket.create_connection((\"127.0.0.1\", $tcp), 1)'" \
  "printf '0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\$' >/dev/udp/127.0.0.1/$udp" \
  "$build/app/mfi" --listen 127.0.0.1 --tcp-port "$tcp" --udp-port "$udp")
[[ $status -eq 0 ]] || fail "the display ended with status $status"
[[ $(tail -c 5 config.txt) == $'tcp\r' ]] || fail "settings not written back: $(od -c config.txt)"
[[ $(stat -c %Y config.txt) -ge $(($(date +%s) - 30)) ]] || fail "settings not written back"

port=$(free_port udp)
status=$(into_closed_pipe INT "true" \
  "sleep 0.5; printf 'recorded line' >/dev/udp/127.0.0.1/$port" \
  "$build/tools/send/mfi-send" --udp --record log.txt --listen-port "$port")
[[ $status -eq 0 ]] || fail "mfi-send --record ended with status $status"
grep -q $'\trecorded line$' log.txt || fail "the recording lost its line: $(cat log.txt)"
echo "broken pipe test passed"
