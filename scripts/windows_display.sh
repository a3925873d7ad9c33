#!/usr/bin/env bash
# mfi.exe from the Windows zip (made by scripts/windows_send.sh) under Wine,
# serving its page on loopback without opening a browser: the Linux mfi-send
# feeds it a demo flight and then fixed lines over UDP, and Chromium on this
# machine opens the page, which must keep up with the demo and show each
# fixed line as mfi-render draws it (scripts/windows_display_page.py). Ctrl+C
# (Wine turns SIGINT into the console's Ctrl+C) must end it with status 0
# and its settings file as it was. Started again with a damaged settings
# file, it must name the file, the line and the reason on stderr, and serve
# its page with the fallback settings, listening on TCP.
#   scripts/windows_display.sh [--linux] LINUX_BUILD_DIR [WINDOWS_WORK_DIR]   (default build/windows)
# --linux runs the same checks against the Linux build's mfi --headless,
# which serves the same page from the same server.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
source "$source/tests/programs/script_support.sh"
usage="usage: windows_display.sh [--linux] LINUX_BUILD_DIR [WINDOWS_WORK_DIR]"
linux=false
if [[ ${1:-} == --linux ]]; then
  linux=true
  shift
fi
build=$(cd "${1:?$usage}" && pwd)
work=$(cd "${2:-$source/build/windows}" && pwd)
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

scratch=$(mktemp -d)
pids=()
trap 'kill -KILL "${pids[@]}" 2>/dev/null || true; rm -rf "$scratch"' EXIT

if $linux; then
  name="the Linux mfi --headless"
  display=("$build/app/mfi" --headless)
  [[ -x ${display[0]} ]] || fail "no ${display[0]}: build it first"
else
  zip=$(echo "$work"/package/zelvar-mfi-*-windows-x86_64.zip)
  [[ -f $zip ]] || fail "no Windows zip in $work/package: run scripts/windows_send.sh first"
  # As a user has it: unpacked, with the artwork beside it.
  unzip -q "$zip" -d "$scratch/unpacked"
  name="mfi.exe under Wine"
  display=(wine "$(echo "$scratch"/unpacked/*/mfi.exe)" --no-browser)
fi
for program in tools/send/mfi-send tools/render/mfi-render; do
  [[ -x $build/$program ]] || fail "no $build/$program: build it first"
done

readonly kSettings=$'0\r\n0\r\n1024\r\n1\r\nudp\r\n'
readonly kDamagedSettings=$'0\r\n0\r\n200.5\r\n1\r\nudp\r\n'
readonly kDamageReported='config.txt, line 3'

listening_on_tcp() { ss -Hltn "sport = :$1" | grep -q .; }
listening_on_udp() { ss -Hlun "sport = :$1" | grep -q .; }

# Starts the display with the settings file config.txt in the scratch folder
# and the options given, and waits for it to serve its page.
start_display() {
  web_port=$(free_port tcp) udp_port=$(free_port udp) tcp_port=$(free_port tcp)
  # Background jobs of a script ignore SIGINT unless job control is on.
  set -m
  (cd "$scratch" && exec "${display[@]}" --web "127.0.0.1:$web_port" --config config.txt \
     --udp-port "$udp_port" --tcp-port "$tcp_port" "$@" 2>"$scratch/display.err") &
  pids+=($!)
  set +m
  within_tenths 300 listening_on_tcp "$web_port" || { cat "$scratch/display.err" >&2; fail "$name does not serve its page"; }
}

# Stops the display with Ctrl+C (SIGINT) and expects it to end cleanly.
stop_display() {
  local pid=${pids[-1]} status=0
  kill -INT "$pid"
  within_tenths 100 eval "! kill -0 $pid 2>/dev/null" || fail "$name did not stop on Ctrl+C"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || { cat "$scratch/display.err" >&2; fail "$name ended with status $status after Ctrl+C"; }
}

serves_page() {
  python3 -c 'import sys, urllib.request; sys.exit(urllib.request.urlopen(sys.argv[1], timeout=10).status != 200)' \
    "http://127.0.0.1:$1/"
}

echo "== $name fed by the Linux mfi-send, its page in Chromium"
printf '%s' "$kSettings" >"$scratch/config.txt"
start_display
within_tenths 100 listening_on_udp "$udp_port" || fail "$name does not listen on UDP, as its settings file says"
python3 "$source/scripts/windows_display_page.py" "$build" "$web_port" "$udp_port" "${pids[-1]}" "$name"
stop_display
cmp -s "$scratch/config.txt" <(printf '%s' "$kSettings") || fail "$name changed its settings file"
echo "Ctrl+C ended $name with status 0, its settings file as it was"

echo "== $name with a damaged settings file"
printf '%s' "$kDamagedSettings" >"$scratch/config.txt"
start_display
grep -q -F "$kDamageReported" "$scratch/display.err" ||
  { cat "$scratch/display.err" >&2; fail "$name did not name the damaged line on stderr ($kDamageReported)"; }
# The fallback settings listen on TCP.
within_tenths 100 listening_on_tcp "$tcp_port" || fail "$name does not listen on TCP with the fallback settings"
serves_page "$web_port" || fail "$name does not serve its page with the fallback settings"
tr -d '\r' <"$scratch/display.err" | grep -F "$kDamageReported"
stop_display
cmp -s "$scratch/config.txt" <(printf '%s' "$kDamagedSettings") || fail "$name changed its damaged settings file"
echo "windows display check passed: $name"
