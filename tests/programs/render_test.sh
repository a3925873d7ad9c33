#!/usr/bin/env bash
# mfi-render from the outside: its usage errors, the state after arrivals,
# the operations of the last frame (a whole page, and one that an error ends),
# and the PNG it writes. It runs through $MFI_TEST_EMULATOR when that is set
# (a cross build run under qemu-user). Usage: render_test.sh BUILD_DIR
set -euo pipefail
read -r -a emulator <<<"${MFI_TEST_EMULATOR:-}"
render=("${emulator[@]}" "$1/tools/render/mfi-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Thirty values; value 28 (Flaps) and 30 (GearDown) given.
line() { echo "1000 300 70 2 10 0 3 $1 -1.5 0.5 0 0 0 0 0 0 760 20 0 0 70 500 500 900 900 90 5000 $2 0 $3 \$"; }

status=0
"${render[@]}" --frames 0 2>"$work/usage" || status=$?
[ "$status" -eq 2 ] || fail "--frames 0 exits $status, not 2"
grep -q "^usage: mfi-render" "$work/usage" || fail "no usage message"
status=0
"${render[@]}" --colour red 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits $status, not 2"
status=0
"${render[@]}" 2>"$work/usage" || status=$?
[ "$status" -eq 2 ] || fail "no arguments exit $status, not 2"
grep -q "^usage: mfi-render" "$work/usage" || fail "no usage message without arguments"
"${render[@]}" --help | grep -q -- "--png FILE" || fail "--help does not list --png"
[[ "$("${render[@]}" --version)" =~ ^mfi-render\ [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: $("${render[@]}" --version)"

# Arrivals from --line and from standard input, in order; the state as JSON.
state=$(printf '%s\n' "$(line 7 0 0)" | "${render[@]}" --line "$(line 2 0 0)" --input - --state)
[[ "$state" == '{"Altitude":1000,"IndicatedAirspeed":300,'* ]] || fail "state starts: ${state:0:60}"
[[ "$state" == *'"NormalLoad":7,'* ]] || fail "the input line did not come last: $state"
[[ "$state" == *'"GearDown":0,"CurrentPage":1}' ]] || fail "state ends: ${state: -60}"

# A whole page: the frame's phases around 27 sprites, with the fade reported.
"${render[@]}" --line "$(line 7 0.5 1)" --ops >"$work/ops"
[ "$(head -4 "$work/ops" | tr -d '\n')" = '{"op":"clear","colour":"FFFFFFFF"}{"op":"begin"}{"op":"smoothing","on":true}{"op":"opacity","value":220}' ] ||
  fail "frame start: $(head -4 "$work/ops")"
[ "$(tail -1 "$work/ops")" = '{"op":"end"}' ] || fail "the frame does not end with end"
[ "$(grep -c '"op":"sprite"' "$work/ops")" -eq 27 ] || fail "$(grep -c '"op":"sprite"' "$work/ops") sprites, not 27"
grep -q '"op":"text","font":"OmegaFont2","x":100,"y":535,"colour":"FF323232","text":"324и"' "$work/ops" ||
  fail "no true airspeed readout"
[ "$(grep -c '"op":"box".*"rgb":"00FF00"' "$work/ops")" -eq 6 ] || fail "flap, airbrake and gear boxes missing"

# A flap value beyond 32-bit screen rows ends the frame at the flap bars.
"${render[@]}" --line "$(line 1 1E300 1)" --ops >"$work/ops" 2>"$work/errors"
[ "$(tail -1 "$work/ops")" = '{"op":"error","message":"Range check error"}' ] || fail "last op: $(tail -1 "$work/ops")"
[ "$(tail -2 "$work/ops" | head -1 | grep -o '"image":"[A-Za-z_]*"')" = '"image":"PPI"' ] || fail "error not right after the picture"
grep -q "Range check error" "$work/errors" || fail "the error is not reported on stderr"

# The picture of the last frame.
"${render[@]}" --line "$(line 1 0 1)" --frames 2 --png "$work/page.png"
[ "$(identify -format '%w x %h' "$work/page.png")" = "1024 x 650" ] || fail "PNG size"

# --stale draws the mark the display draws when telemetry stops, over the same page.
"${render[@]}" --line "$(line 1 0 1)" --stale --ops >"$work/ops"
grep -q '"text":"НЕТ ДАННЫХ"' "$work/ops" || fail "--stale draws no mark"
"${render[@]}" --line "$(line 1 0 1)" --frames 2 --stale --png "$work/stale.png"
[ "$(compare -metric AE "$work/page.png" "$work/stale.png" null: 2>&1 || true)" != 0 ] || fail "--stale changes no pixel"
echo "render_test: passed"
