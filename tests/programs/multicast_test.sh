#!/usr/bin/env bash
# One stream, every display: two displays on one computer join a multicast
# group on one UDP port (mfi --multicast, which needs no TCP port, so both
# keep the default one), and one sender that names only the
# group feeds both: mfi-send --to GROUP, then the DCS World connector in its
# stand-in (when Lua 5.1 is installed). Runs in a network namespace of its
# own, its loopback interface carrying the group; skipped (77) where no
# namespace can be made. Before the group has a route, the join error names
# the missing route and the @INTERFACE that joins all the same. Each display shows its stale mark while nothing
# comes, so a mark that goes is a display that received. With SHOTS=DIR
# set, the screen is saved there while both are fed.
# Usage: multicast_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

readonly kGroup=239.255.50.83
readonly kPort=20083

shot() { if [[ -n "${SHOTS:-}" ]]; then import -window root "$SHOTS/$1.png"; fi; }
window_of() { xdotool search --pid "$1" --onlyvisible 2>/dev/null | head -n 1; }
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 {print $3}'; }
# The centre of the stale mark's band of a 1024-pixel window at LEFT.
marked() { [[ "$(pixel $(($1 + 512)) 167)" == "#C80000" ]]; }
both_marked() { marked 0 && marked 1024; }
both_clear() { ! marked 0 && ! marked 1024; }

if [[ "${1:-}" == --displays ]]; then
  build=$2 repo=$3
  pids=()
  trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT
  for side in left right; do
    left=$([[ $side == left ]] && echo 0 || echo 1024)
    printf '%s\r\n0\r\n1024\r\n1\r\nudp\r\n' "$left" >"$side.txt"
    # Both on the default TCP port: the group's displays need none.
    "$build/app/mfi" --config "$side.txt" --multicast "$kGroup" --udp-port "$kPort" \
      --stale-after 0.5 >"$side.log" 2>&1 &
    pids+=($!)
  done
  has_windows() { [[ -n "$(window_of "${pids[0]}")" && -n "$(window_of "${pids[1]}")" ]]; }
  eventually has_windows || { cat left.log right.log >&2; fail "the two displays did not both show a window"; }
  eventually both_marked || fail "a display shows no stale mark before any telemetry"

  "$build/tools/send/mfi-send" --udp --to "$kGroup:$kPort" --demo --seconds 4 >send.log 2>&1 &
  sender=$!
  eventually both_clear || { cat send.log >&2; fail "mfi-send --to $kGroup did not reach both displays"; }
  sleep 1
  both_clear || fail "a display lost the multicast stream"
  shot multicast-demo
  wait "$sender" || { cat send.log >&2; fail "mfi-send failed"; }
  eventually both_marked || fail "the marks did not come back when the stream stopped"

  if command -v lua5.1 >/dev/null; then
    # The DCS World connector, sending to the group, in the game's stand-in.
    lua5.1 - "$repo" "$kGroup:$kPort" >dcs.log 2>&1 <<'EOF' &
local repo, display = arg[1], arg[2]
local standin = dofile(repo .. "/tests/dcs/export_standin.lua")
standin.install(repo .. "/tests/dcs")
standin.load(repo .. "/connectors/dcs/ZelvarMFI.lua", '{ "' .. display .. '" }')
local socket = require("socket")
-- Model time at the pace of the clock, so the stream lasts 4 s.
local started = socket.gettime()
standin.fly(4, function(t) socket.sleep(math.max(0, started + t - socket.gettime())) end)
assert(#standin.logged == 0, table.concat(standin.logged, "; "))
EOF
    dcs=$!
    eventually both_clear || { cat dcs.log >&2; fail "the DCS connector's multicast did not reach both displays"; }
    shot multicast-dcs
    wait "$dcs" || { cat dcs.log >&2; fail "the DCS stand-in failed"; }
  fi
  for pid in "${pids[@]}"; do
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || { cat left.log right.log >&2; fail "a display ended with status $status"; }
  done
  pids=()
  exit 0
fi

if [[ "${1:-}" == --inside ]]; then
  build=$2 repo=$3
  ip link set lo up
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  # No route leads to the group yet: the join error says so and names the
  # interface option, which joins on loopback all the same.
  status=0
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$build/app/mfi" --config none.txt --errors-to-stderr \
    --multicast "$kGroup" --udp-port "$kPort" >join.log 2>&1 || status=$?
  [[ $status -eq 1 ]] || { cat join.log >&2; fail "joined a group no route leads to: status $status"; }
  grep -qF "Could not join multicast group $kGroup: No such device; no network route leads to the group: name the interface to join it on, as in --multicast $kGroup@eth0" join.log ||
    { cat join.log >&2; fail "the join error does not name the missing route and the fix"; }
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$build/app/mfi" --config none.txt --errors-to-stderr \
    --multicast "$kGroup@lo" --udp-port "$kPort" >join.log 2>&1 &
  joined=$!
  joined() { grep -q "listening for telemetry on udp .* multicast group $kGroup" join.log; }
  eventually joined || { cat join.log >&2; fail "--multicast $kGroup@lo did not join"; }
  kill -TERM "$joined"
  wait "$joined" || fail "the display joined on lo ended with status $?"
  # The group's datagrams go out on loopback and come back to its members.
  ip route add 224.0.0.0/4 dev lo
  under_xvfb 2048x700x24 bash "$repo/tests/programs/multicast_test.sh" --displays "$build" "$repo"
  exit 0
fi

build=$(cd "${1:?usage: multicast_test.sh BUILD_DIR}" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb xdotool xprop import python3 ip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (make deps installs it)"
done
if ! unshare -rn true 2>/dev/null; then
  echo "no network namespace can be made here; skipped"
  exit 77
fi
[[ -z "${SHOTS:-}" ]] || SHOTS=$(cd "$SHOTS" && pwd)
export SHOTS
unshare -rn bash "$repo/tests/programs/multicast_test.sh" --inside "$build" "$repo"
echo "multicast test passed"
