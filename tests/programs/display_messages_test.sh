#!/usr/bin/env bash
# What the display tells on stdout and stderr, and its exit status, without a
# window system (Qt's offscreen platform), each run on ports of its own:
# where it listens, and where browsers find the page; a damaged settings file named with its line and reason
# and kept beside as FILE.bad (FILE.bad.1 when that is taken); a pipe as the
# settings file passed over without waiting for it; an unknown transport word named and written
# back; a save that fails named, with status 1; a bind error naming the
# transport, port and address that failed; and frame errors on stderr, at
# most once a second, while the frames go on.
# Usage: display_messages_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

build=$(cd "${1:?usage: display_messages_test.sh BUILD_DIR}" && pwd)
mfi=$build/app/mfi
work=$(mktemp -d)
mfi_pid=
cleanup() {
  [[ -z "$mfi_pid" ]] || kill -KILL "$mfi_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 runtime

# Starts the display in the background with OPTIONS, on free ports; sets
# mfi_pid, udp and tcp. Output goes to out.txt and err.txt.
start() {
  udp=$(free_port udp) tcp=$(free_port tcp)
  "$mfi" --listen 127.0.0.1 --udp-port "$udp" --tcp-port "$tcp" "$@" >out.txt 2>err.txt &
  mfi_pid=$!
}
listening() { grep -q "^mfi: listening for telemetry on " out.txt; }
ended() { ! kill -0 "$mfi_pid" 2>/dev/null; }
# Ends the display with SIGTERM and checks its exit status.
stop_expecting() {
  local expected=$1 status=0
  kill -TERM "$mfi_pid"
  eventually ended || fail "still running after SIGTERM"
  wait "$mfi_pid" || status=$?
  mfi_pid=
  [[ $status -eq $expected ]] || { cat err.txt >&2; fail "exit status $status, expected $expected"; }
}
has() { grep -qF -- "$1" "$2" || { cat "$2" >&2; fail "$case_name: no \"$1\" in $2"; }; }

# name | settings file bytes (printf format; "DIR" makes a directory) | stderr holds | .bad kept | status
readonly fallback_tail=$'1024\r\n1\r\ntcp\r\n'
cases=(
  "empty||config.txt, line 1: the file is empty; the fallback settings are used, and the file is kept as config.txt.bad|yes|0"
  'binary|\x89PNG\r\n\x1a\n\0\0|config.txt, line 1: "\x89PNG" is not a whole number|yes|0'
  'trailing-blank|100\r\n50\r\n200 \r\n1\r\ntcp\r\n|config.txt, line 3: "200 " has a blank or a control character after the number|yes|0'
  'fraction|100\r\n50\r\n200.5\r\n1\r\ntcp\r\n|config.txt, line 3: "200.5" is not a whole number|yes|0'
  'capitals|100\r\n50\r\n800\r\n1\r\nUDP\r\n|config.txt, line 5: unknown transport "UDP" (tcp or udp, in small letters); TCP is used|no|0'
  'unknown-word|100\r\n50\r\n800\r\n1\r\nquic\r\n|config.txt, line 5: unknown transport "quic"|no|0'
  'directory|DIR|mfi: Could not save config.txt: it is not a file|no|1'
  'pipe|FIFO|mfi: settings file config.txt cannot be read: it is not a file; the fallback settings are used|no|1'
  'huge-line|%01048576d|config.txt, line 1: longer than the 256 bytes a settings line may hold|yes|0'
)
for row in "${cases[@]}"; do
  IFS='|' read -r case_name bytes message kept expected <<<"$row"
  rm -rf config.txt config.txt.bad*
  case $bytes in
    DIR) mkdir config.txt ;;
    FIFO) mkfifo config.txt ;;
    *) printf "$bytes" >config.txt ;;
  esac
  original=$([[ -p config.txt ]] || od -c config.txt 2>/dev/null || true)
  start
  eventually listening || { cat err.txt >&2; fail "$case_name: nothing said on stdout"; }
  has "mfi: listening for telemetry on tcp 127.0.0.1 port $tcp" out.txt
  stop_expecting "$expected"
  has "$message" err.txt
  if [[ $kept == yes ]]; then
    [[ "$(od -c config.txt.bad)" == "$original" ]] || fail "$case_name: kept as $(od -c config.txt.bad)"
    cmp -s <(tail -c "${#fallback_tail}" config.txt) <(printf '%s' "$fallback_tail") ||
      fail "$case_name: saved $(od -c config.txt)"
  else
    [[ ! -e config.txt.bad ]] || fail "$case_name: kept a file that was not damaged"
    [[ $bytes == DIR || $bytes == FIFO ]] || cmp -s config.txt <(printf "$bytes") ||
      fail "$case_name: written back as $(od -c config.txt)"
  fi
done

# A damaged file kept earlier stays; the newer one is kept beside it.
case_name=second-damaged
rm -rf config.txt config.txt.bad*
printf 'first\r\n' >config.txt.bad
printf 'second\r\n' >config.txt
start
eventually listening || fail "$case_name: nothing said on stdout"
stop_expecting 0
has "the file is kept as config.txt.bad.1 when they are saved" err.txt
[[ $(cat config.txt.bad) == $'first\r' && $(cat config.txt.bad.1) == $'second\r' ]] ||
  fail "$case_name: kept $(od -c config.txt.bad) and $(od -c config.txt.bad.1)"

# A folder that cannot be written to: root may write anywhere.
if [[ $EUID -ne 0 ]]; then
  case_name=read-only-folder
  mkdir locked && printf '100\r\n50\r\n800\r\n1\r\ntcp\r\n' >locked/config.txt && chmod 555 locked
  start --config locked/config.txt
  eventually listening || fail "$case_name: nothing said on stdout"
  stop_expecting 1
  chmod 755 locked
  has "mfi: Could not save locked/config.txt: Permission denied" err.txt
fi

# Where the transport the settings choose listens, and which bind failed.
rm -rf config.txt
printf '100\r\n50\r\n800\r\n1\r\nudp\r\n' >config.txt
case_name=udp-listening
start
eventually listening || fail "$case_name: nothing said on stdout"
has "mfi: listening for telemetry on udp 127.0.0.1 port $udp" out.txt
stop_expecting 0
[[ $(wc -l <out.txt) -eq 1 ]] || fail "$case_name: more than one line on stdout: $(cat out.txt)"

case_name=udp-port-taken
udp=$(free_port udp)
python3 -c "import socket,sys,time; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(('127.0.0.1', int(sys.argv[1]))); time.sleep(30)" "$udp" &
holder=$!
sleep 0.3
status=0
"$mfi" --errors-to-stderr --listen 127.0.0.1 --udp-port "$udp" --tcp-port "$(free_port tcp)" >out.txt 2>err.txt || status=$?
kill "$holder"
[[ $status -eq 1 ]] || fail "$case_name: exit status $status, expected 1"
has "mfi: cannot listen on udp port $udp at 127.0.0.1: " err.txt

# The TCP listener is opened before the settings are read, whatever they choose.
case_name=address-not-here
tcp=$(free_port tcp)
status=0
"$mfi" --errors-to-stderr --listen 10.9.9.9 --udp-port "$(free_port udp)" --tcp-port "$tcp" >out.txt 2>err.txt || status=$?
[[ $status -eq 1 ]] || fail "$case_name: exit status $status, expected 1"
has "mfi: cannot listen on tcp port $tcp at 10.9.9.9: " err.txt

# The transport given on the command line listens alone and is written back,
# into a file there was none of, too.
for settings in tcp none; do
  case_name=transport-option-over-$settings
  rm -rf config.txt
  [[ $settings == none ]] || printf '100\r\n50\r\n800\r\n1\r\ntcp\r\n' >config.txt
  start --transport udp
  eventually listening || fail "$case_name: nothing said on stdout"
  has "mfi: listening for telemetry on udp 127.0.0.1 port $udp" out.txt
  [[ $(wc -l <out.txt) -eq 1 ]] || fail "$case_name: more than one line on stdout: $(cat out.txt)"
  stop_expecting 0
  [[ $(sed -n 5p config.txt) == $'udp\r' ]] || fail "$case_name: written back as $(od -c config.txt)"
done

# With --web, where browsers find the page, at an address that serves it.
case_name=page-address
web=$(free_port tcp)
start --headless --web "$web"
page_told() { grep -q "^mfi: browsers find the display at " out.txt; }
eventually page_told || { cat out.txt err.txt >&2; fail "$case_name: the page's address not told"; }
has "mfi: browsers find the display at http://127.0.0.1:$web/" out.txt
python3 -c "import sys, urllib.request; sys.exit(urllib.request.urlopen(sys.argv[1], timeout=5).status != 200)" \
  "http://127.0.0.1:$web/" || fail "$case_name: the page told is not served"
stop_expecting 0

# Frame errors on stderr: the frames go on, so the error comes back, but
# its message is printed at most once a second, not once a frame.
case_name=frame-errors
start --errors-to-stderr
eventually listening || fail "$case_name: nothing said on stdout"
readonly kBadSeconds=3
python3 - "$udp" "$kBadSeconds" <<'PY'
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
end = time.monotonic() + float(sys.argv[2])
while time.monotonic() < end:
    s.sendto(b"0 0 0 0 0 0 0 927 $", ("127.0.0.1", int(sys.argv[1])))
    time.sleep(1 / 30)
PY
stop_expecting 0
printed=$(grep -c '^mfi: Range check error\.$' err.txt || true)
[[ $printed -ge 2 && $printed -le $((kBadSeconds + 2)) ]] ||
  { cat err.txt >&2; fail "$case_name: the frame error printed $printed times in $kBadSeconds s of failing frames"; }
echo "display messages test passed"
