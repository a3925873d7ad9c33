#!/usr/bin/env bash
# The display without a window system (Qt's offscreen platform), as on a board
# without a desktop: fed the demo flight over UDP for ten seconds, it keeps
# running, ends on SIGTERM with status 0, and writes its settings file (in
# the user's XDG config folder) back byte for byte as it found it.
# The programs run through $MFI_TEST_EMULATOR when it is set (a cross build
# run under qemu-user).
# Usage: offscreen_session_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

readonly kSettings=$'100\r\n50\r\n800\r\n1\r\nudp\r\n'
readonly kFlyingSeconds=10

build=$(cd "${1:?usage: offscreen_session_test.sh BUILD_DIR}" && pwd)
read -r -a emulator <<<"${MFI_TEST_EMULATOR:-}"
work=$(mktemp -d)
mfi_pid= sender_pid=
cleanup() {
  for pid in $mfi_pid $sender_pid; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/zelvar-mfi" -m 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/zelvar-mfi/config.txt
printf '%s' "$kSettings" >"$settings"

udp=$(free_port udp)
"${emulator[@]}" "$build/app/mfi" -platform offscreen --user-config --listen 127.0.0.1 \
  --udp-port "$udp" --tcp-port "$(free_port tcp)" >mfi.log 2>&1 &
mfi_pid=$!
"${emulator[@]}" "$build/tools/send/mfi-send" --udp --port "$udp" --demo --seconds "$kFlyingSeconds" \
  >send.log 2>&1 &
sender_pid=$!

status=0
wait "$sender_pid" || status=$?
sender_pid=
[[ $status -eq 0 ]] || { cat send.log >&2; fail "mfi-send --demo ended with status $status"; }
kill -0 "$mfi_pid" 2>/dev/null || { cat mfi.log >&2; fail "the display ended while it was fed"; }

kill -TERM "$mfi_pid"
ended() { ! kill -0 "$mfi_pid" 2>/dev/null; }
eventually ended || fail "the display still runs five seconds after SIGTERM"
status=0
wait "$mfi_pid" || status=$?
mfi_pid=
[[ $status -eq 0 ]] || { cat mfi.log >&2; fail "the display ended with status $status"; }
cmp -s "$settings" <(printf '%s' "$kSettings") || fail "the settings were written back as: $(od -c "$settings")"
echo "offscreen session test passed: fed for $kFlyingSeconds s, settings unchanged"
