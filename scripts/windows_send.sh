#!/usr/bin/env bash
# mfi-send.exe (built by scripts/windows_core.sh) under Wine against the Linux
# mfi-send, over loopback: a demo flight sent from Wine is recorded on the
# Linux side, and a Linux demo is recorded by mfi-send.exe, which Ctrl+C
# stops with its log complete (Wine turns SIGINT into the console's Ctrl+C).
# Then the Windows zip is made with cpack, its listing printed and checked.
#   scripts/windows_send.sh LINUX_BUILD_DIR [WINDOWS_WORK_DIR]   (default build/windows)
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
source "$source/tests/programs/script_support.sh"
build=$(cd "${1:?usage: windows_send.sh LINUX_BUILD_DIR [WINDOWS_WORK_DIR]}" && pwd)
work=$(cd "${2:-$source/build/windows}" && pwd)
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
windows_send=$work/core/tools/send/mfi-send.exe
linux_send=$build/tools/send/mfi-send
[[ -x $linux_send ]] || fail "no $linux_send: build it first"
[[ -f $windows_send ]] || fail "no $windows_send: run scripts/windows_core.sh first"

scratch=$(mktemp -d)
pids=()
trap 'kill -KILL "${pids[@]}" 2>/dev/null || true; rm -rf "$scratch"' EXIT

readonly kDemoSeconds=3
# At 30 lines a second, with room for a slow start on a loaded machine.
readonly kFewestLines=45
# Seconds since the first arrival, a tab, then thirty numbers each followed by a blank, and "$".
readonly kLoggedLine=$'^[0-9]+\\.[0-9]{3}\t(-?[0-9]+(\\.[0-9]+)? ){30}\\$$'

listening_on_udp() { ss -Hlun "sport = :$1" | grep -q .; }

# Every line of the log is a timed telemetry line, in time order, and there are enough of them.
check_log() {
  local log=$1 lines bad
  lines=$(wc -l <"$log")
  bad=$(grep -c -v -E "$kLoggedLine" "$log" || true)
  [[ $bad -eq 0 ]] || { grep -v -E "$kLoggedLine" "$log" | head -3 >&2; fail "$log: $bad of $lines lines are not timed telemetry lines"; }
  [[ $lines -ge $kFewestLines ]] || fail "$log: $lines lines, fewer than $kFewestLines"
  cut -f1 "$log" | sort -c -g || fail "$log: the times go backwards"
  echo "$(basename "$log"): $lines telemetry lines over $(tail -n 1 "$log" | cut -f1) s, every one well formed"
}

# Stops a recorder with Ctrl+C (SIGINT) and expects it to end cleanly.
stop_recorder() {
  local pid=$1 name=$2 status=0
  kill -INT "$pid"
  within_tenths 100 eval "! kill -0 $pid 2>/dev/null" || fail "$name did not stop on Ctrl+C"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || { cat "$scratch/$name.err" >&2; fail "$name ended with status $status after Ctrl+C"; }
}

echo "== demo from mfi-send.exe under Wine to the Linux mfi-send --record"
port=$(free_port udp)
"$linux_send" --record "$scratch/from-wine.log" --udp --listen-port "$port" 2>"$scratch/linux-recorder.err" &
pids+=($!)
eventually listening_on_udp "$port" || { cat "$scratch/linux-recorder.err" >&2; fail "the Linux recorder does not listen"; }
wine "$windows_send" --demo --udp --port "$port" --seconds "$kDemoSeconds"
stop_recorder "${pids[-1]}" linux-recorder
check_log "$scratch/from-wine.log"

echo "== demo from the Linux mfi-send to mfi-send.exe --record under Wine, stopped with Ctrl+C"
port=$(free_port udp)
# Background jobs of a script ignore SIGINT unless job control is on.
set -m
(cd "$scratch" && exec wine "$windows_send" --record from-linux.log --udp --listen-port "$port" 2>"$scratch/wine-recorder.err") &
pids+=($!)
set +m
within_tenths 300 listening_on_udp "$port" || { cat "$scratch/wine-recorder.err" >&2; fail "mfi-send.exe does not listen"; }
"$linux_send" --demo --udp --port "$port" --seconds "$kDemoSeconds"
stop_recorder "${pids[-1]}" wine-recorder
tr -d '\r' <"$scratch/wine-recorder.err" | tail -n 1
check_log "$scratch/from-linux.log"

echo "== the zip"
# A zip of an earlier version or name must not stand in for this one.
rm -rf "$work/package"
(cd "$work/core" && cpack -G ZIP -B "$work/package" >"$scratch/cpack.log") || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
zip=$(echo "$work"/package/*.zip)
[[ -f $zip ]] || fail "cpack made no zip"
[[ $(basename "$zip") =~ ^zelvar-mfi-[0-9.]+-windows-x86_64\.zip$ ]] || fail "the zip is named $(basename "$zip")"
listing=$(unzip -l "$zip")
echo "$listing"
expected=(mfi-send.exe README.txt README.md docs/flight-page.png connectors/xplane/datarefs.txt connectors/dcs/ZelvarMFI.lua
          connectors/flightgear/Protocol/zelvar-mfi.xml font/ZelvarMfiSans-Regular.ttf font/ZelvarMfiSans-Bold.ttf font/LICENSE)
# The display, once this build makes it.
[[ -n $(find "$work/core" -name mfi.exe -not -path '*/_CPack_Packages/*' -print -quit) ]] && expected+=(mfi.exe)
for artwork in "$source"/assets/*.png; do expected+=("assets/$(basename "$artwork")"); done
for file in "${expected[@]}"; do
  grep -q -F "/$file" <<<"$listing" || fail "the zip has no $file"
done
unzip -p "$zip" '*/README.txt' >"$scratch/README.txt"
[[ $(grep -c $'\r$' "$scratch/README.txt") -eq $(wc -l <"$scratch/README.txt") ]] ||
  fail "README.txt does not end every line with CR LF"
# Unpacked elsewhere, the program finds the X-Plane mapping beside itself.
unzip -q "$zip" -d "$scratch/unpacked"
unpacked=$(echo "$scratch"/unpacked/*/mfi-send.exe)
wine "$unpacked" --from-xplane --xplane 127.0.0.1:"$(free_port udp)" --udp --port "$(free_port udp)" --seconds 1 \
  2>"$scratch/bridge.err" || { cat "$scratch/bridge.err" >&2; fail "the unpacked bridge did not run"; }
echo "windows send check passed: $(basename "$zip")"
