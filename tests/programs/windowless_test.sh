#!/usr/bin/env bash
# The display without a window of its own (the window's build with
# --headless; MFI_PROGRAM names the mfi built without Qt instead): where it
# listens and serves by default and when told, the settings file's transport,
# a damaged settings file named with its line and reason while the page is
# still served, and Ctrl+C, SIGTERM or SIGHUP ending it with status 0 and the
# settings file as it was.
# Usage: windowless_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

build=$(cd "${1:?usage: windowless_test.sh BUILD_DIR}" && pwd)
if [[ -n ${MFI_PROGRAM:-} ]]; then
  mfi=(env "$MFI_PROGRAM")
else
  mfi=("$build/app/mfi" --headless)
fi
work=$(mktemp -d)
mfi_pid=
cleanup() {
  [[ -z "$mfi_pid" ]] || kill -KILL "$mfi_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

readonly kDefaultWebPort=20082

# Starts the display in the background with OPTIONS, on telemetry ports of
# its own; sets mfi_pid, udp and tcp. Output goes to out.txt and err.txt.
start() {
  udp=$(free_port udp) tcp=$(free_port tcp)
  # Job control, so that the display is not started ignoring SIGINT.
  set -m
  "${mfi[@]}" --no-browser --udp-port "$udp" --tcp-port "$tcp" "$@" >out.txt 2>err.txt &
  mfi_pid=$!
  set +m
  eventually page_told || { cat out.txt err.txt >&2; fail "$case_name: never told where the page is"; }
}
page_told() { grep -q "^mfi: browsers find the display at " out.txt; }
ended() { ! kill -0 "$mfi_pid" 2>/dev/null; }
stop_with() {
  local signal=$1 status=0
  kill "-$signal" "$mfi_pid"
  eventually ended || fail "$case_name: still running after SIG$signal"
  wait "$mfi_pid" || status=$?
  mfi_pid=
  [[ $status -eq 0 ]] || { cat err.txt >&2; fail "$case_name: exit status $status after SIG$signal"; }
}
has() { grep -qF -- "$1" "$2" || { cat "$2" >&2; fail "$case_name: no \"$1\" in $2"; }; }
serves() {
  python3 -c "import sys, urllib.request; sys.exit(urllib.request.urlopen(sys.argv[1], timeout=5).status != 200)" "$1" ||
    fail "$case_name: $1 is not served"
}
# The local address a TCP port is listened on, or nothing.
tcp_listener() { ss -Hltn "sport = :$1" | awk '{print $4}' | sed 's/:[0-9]*$//' | head -n 1; }
udp_bound() { ss -Hlun "sport = :$1" | grep -q .; }

case_name=this-computer-alone
if [[ -n $(tcp_listener "$kDefaultWebPort") ]]; then
  echo "$case_name: port $kDefaultWebPort is taken here: passed over"
else
  printf '100\r\n50\r\n800\r\n1\r\ntcp\r\n' >config.txt
  start --config config.txt
  has "mfi: browsers find the display at http://127.0.0.1:$kDefaultWebPort/" out.txt
  has "mfi: listening for telemetry on tcp 127.0.0.1 port $tcp" out.txt
  [[ $(tcp_listener "$kDefaultWebPort") == 127.0.0.1 ]] || fail "$case_name: the page is served on $(tcp_listener "$kDefaultWebPort")"
  [[ $(tcp_listener "$tcp") == 127.0.0.1 ]] || fail "$case_name: telemetry is listened for on $(tcp_listener "$tcp")"
  serves "http://127.0.0.1:$kDefaultWebPort/"
  stop_with INT
fi

case_name=web-port-alone-serves-every-interface
web=$(free_port tcp)
printf '100\r\n50\r\n800\r\n1\r\nudp\r\n' >config.txt
start --config config.txt --web "$web"
[[ $(tcp_listener "$web") == 0.0.0.0 ]] || fail "$case_name: the page is served on $(tcp_listener "$web")"
has "mfi: listening for telemetry on udp 0.0.0.0 port $udp" out.txt
udp_bound "$udp" || fail "$case_name: the settings file's udp is not listened on"
[[ -z $(tcp_listener "$tcp") ]] || fail "$case_name: TCP is still listened on, though the settings say udp"
serves "http://127.0.0.1:$web/"
stop_with TERM

# name | settings file bytes (printf format) | stderr holds
cases=(
  'binary|\x89PNG\r\n\x1a\n\0\0|config.txt, line 1: "\x89PNG" is not a whole number; the fallback settings are used'
  'fraction|100\r\n50\r\n200.5\r\n1\r\ntcp\r\n|config.txt, line 3: "200.5" is not a whole number; the fallback settings are used'
  'short|100\r\n50\r\n|config.txt, line 3:'
  'unknown-word|100\r\n50\r\n800\r\n1\r\nquic\r\n|config.txt, line 5: unknown transport "quic" (tcp or udp, in small letters); TCP is used'
)
for row in "${cases[@]}"; do
  IFS='|' read -r case_name bytes message <<<"$row"
  # shellcheck disable=SC2059
  printf "$bytes" >config.txt
  cp config.txt before.txt
  web=$(free_port tcp)
  start --config config.txt --web "127.0.0.1:$web"
  has "$message" err.txt
  has "mfi: listening for telemetry on tcp 0.0.0.0 port $tcp" out.txt
  serves "http://127.0.0.1:$web/"
  # The terminal it was started from going away ends it as cleanly.
  stop_with HUP
  cmp -s config.txt before.txt || fail "$case_name: the settings file changed"
  [[ ! -e config.txt.bad ]] || fail "$case_name: a damaged file was kept beside, though nothing is saved"
done
echo "windowless test passed"
