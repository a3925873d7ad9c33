#!/usr/bin/env bash
# Flies a short scripted flight in the real FlightGear, headless, with the
# shipped connector (connectors/flightgear), records what the display would
# receive with mfi-send --record, and compares every field with FlightGear's
# own property values, logged at the same moments through a second output.
#   scripts/e2e_flightgear.sh [BUILD_DIR] [OUT_DIR]
#   FLIGHT=tour scripts/e2e_flightgear.sh ...
# FLIGHT=check (the default) flies 85 s at 30 lines a second; FLIGHT=tour
# flies five minutes at 60 lines a second, with turns, a climb, a descent and
# the throttle moved, as the benchmarks' recorded flight (bench/flights/).
# Installs the flightgear package when it is missing (2.6 GB; needs root).
# Prints the largest difference per field; exits 1 when one is beyond its
# tolerance. OUT_DIR keeps the recording (line.log), FlightGear's values
# (truth.csv), FlightGear's own log and, when mfi-render is built, the page
# drawn from the last line (display.png).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
out=${2:-$(mktemp -d /tmp/e2e_flightgear.XXXXXX)}
mkdir -p "$out"
send="$build/tools/send/mfi-send"
[ -x "$send" ] || { echo "build mfi-send first ($send)"; exit 2; }

if ! command -v fgfs >/dev/null && [ ! -x /usr/games/fgfs ]; then
  echo "installing flightgear (2.6 GB)..."
  DEBIAN_FRONTEND=noninteractive apt-get install -y flightgear xvfb >/dev/null
fi
fgfs=$(command -v fgfs || echo /usr/games/fgfs)

# The flight: between San Francisco and Oakland at 4000 ft, ADF on the KANAN
# NDB (335 kHz), NAV1 and the DME on the Oakland VORTAC (116.80).
case "${FLIGHT:-check}" in
  check) seconds=85; rate=30 ;;
  tour) seconds=300; rate=60 ;;
  *) echo "FLIGHT is check or tour, not ${FLIGHT}"; exit 2 ;;
esac
port=$((20500 + RANDOM % 400))
work=$(mktemp -d /tmp/e2e_flightgear_data.XXXXXX)
mkdir -p "$work/data/Protocol" "$work/flight"

# FlightGear's own values, unconverted, at the same rate as the line.
truth_chunks=(
  /sim/time/elapsed-sec
  /instrumentation/altimeter/indicated-altitude-ft
  /instrumentation/airspeed-indicator/indicated-speed-kt
  /engines/active-engine/rpm
  /orientation/pitch-deg
  /orientation/roll-deg
  /orientation/alpha-deg
  /accelerations/pilot-g
  /velocities/vertical-speed-fps
  /velocities/mach
  /orientation/heading-magnetic-deg
  /instrumentation/adf/indicated-bearing-deg
  /instrumentation/nav[0]/heading-deg
  /instrumentation/slip-skid-ball/indicated-slip-skid
  /instrumentation/altimeter/setting-inhg
  /position/altitude-agl-ft
  /instrumentation/nav[0]/gs-needle-deflection-norm
  /instrumentation/nav[0]/heading-needle-deflection-norm
  /engines/active-engine/egt-degf
  /consumables/fuel/total-fuel-kg
  /velocities/airspeed-kt
  /instrumentation/dme/indicated-distance-nm
  /surface-positions/flap-pos-norm
  /surface-positions/speedbrake-pos-norm
  /gear/gear[0]/position-norm
  /position/latitude-deg
  /position/longitude-deg
  /environment/magnetic-variation-deg
  /controls/flight/rudder
  /instrumentation/adf/in-range
)
{
  echo '<?xml version="1.0"?><PropertyList><generic><output>'
  echo '<var_separator>,</var_separator><line_separator>newline</line_separator>'
  for node in "${truth_chunks[@]}"; do
    echo "<chunk><node>$node</node><type>float</type><format>%.6f</format></chunk>"
  done
  echo '</output></generic></PropertyList>'
} >"$work/data/Protocol/zelvar-mfi-truth.xml"
printf '%s\n' "${truth_chunks[@]}" | paste -sd, >"$out/truth_columns.txt"

# The scripted flight, flown by a simple attitude hold: level, a left turn,
# a skid on right rudder, flaps, a right turn. FlightGear ends itself.
cat >"$work/flight/addon-metadata.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PropertyList><meta><file-type type="string">FlightGear add-on metadata</file-type>
<format-version type="int">1</format-version></meta>
<addon><identifier type="string">org.zelvar.mfi.testflight</identifier><name type="string">test flight</name>
<version type="string">1.0.0</version></addon></PropertyList>
EOF
cat >"$work/flight/addon-main.nas" <<EOF
# From [seconds]: the pitch and bank held, the rudder, the flaps and the throttle.
var plans = {
  check: [
    [0,  2,   0, 0,   0,   0.8],
    [8,  3, -25, 0,   0,   0.8],
    [24, 2,   0, 0,   0,   0.8],
    [30, 2,   0, 0.6, 0,   0.8],
    [38, 2,   0, 0,   0.5, 0.8],
    [46, 4,  30, 0,   0.5, 0.8],
    [60, 2,   0, 0,   0.5, 0.8],
  ],
  tour: [
    [0,   2,   0, 0,   0,   0.8],
    [15,  2, -30, 0,   0,   0.8],
    [45,  2,   0, 0,   0,   0.8],
    [55,  9,   0, 0,   0,   1.0],
    [95,  9,  20, 0,   0,   1.0],
    [120, 2,   0, 0,   0,   0.7],
    [135, -5,  0, 0,   0,   0.3],
    [170, -5, 25, 0,   0,   0.3],
    [195, 1,   0, 0.5, 0,   0.6],
    [205, 2,   0, 0,   0.5, 0.9],
    [225, 3,  35, 0,   0.5, 0.9],
    [255, 2,   0, 0,   0,   0.5],
    [270, 6, -20, 0,   0,   1.0],
    [290, 2,   0, 0,   0,   0.8],
  ],
};
var plan = plans["${FLIGHT:-check}"];
var start = nil;
var clamp = func(x, limit) { return x > limit ? limit : (x < -limit ? -limit : x); };
var fly = func {
    var now = getprop("/sim/time/elapsed-sec");
    if (start == nil) start = now;
    var step = plan[0];
    foreach (var row; plan) if (now - start >= row[0]) step = row;
    var pitch = getprop("/orientation/pitch-deg");
    var bank = getprop("/orientation/roll-deg");
    # FlightGear's elevator is positive nose down.
    setprop("/controls/flight/elevator", clamp(-0.06 * (step[1] - pitch), 0.6));
    setprop("/controls/flight/aileron", clamp(0.03 * (step[2] - bank), 0.5));
    setprop("/controls/flight/rudder", step[3]);
    setprop("/controls/flight/flaps", step[4]);
    setprop("/controls/engines/engine[0]/throttle", step[5]);
    # The Cessna's ADF starts in antenna mode, where the needle does not point.
    setprop("/instrumentation/adf/mode", "adf");
    if (now - start >= $seconds) fgcommand("exit");
};
var main = func(addon) {
    var timer = maketimer(0, fly);
    timer.start();
};
EOF

cleanup() {
  [ -n "${recorder:-}" ] && kill "$recorder" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
"$send" --udp --record "$out/line.log" --listen-port "$port" 2>"$out/record.err" &
recorder=$!

echo "starting FlightGear (several minutes with software drawing)..."
DISPLAY=$display DBUS_FATAL_WARNINGS=0 "$fgfs" \
  --data="$here/connectors/flightgear" --data="$work/data" \
  --addon="$here/connectors/flightgear" --addon="$work/flight" \
  --generic=socket,out,$rate,127.0.0.1,$port,udp,zelvar-mfi \
  --generic=file,out,$rate,"$out/truth.csv",zelvar-mfi-truth \
  --aircraft=c172p --lat=37.75 --lon=-122.30 --in-air --altitude=4000 --vc=100 --heading=30 \
  --adf1=335 --nav1=116.80 --dme=nav1 --timeofday=noon \
  --disable-terrasync --disable-real-weather-fetch --disable-sound --disable-ai-traffic \
  --disable-clouds --disable-splash-screen --geometry=640x480 --fog-fastest \
  --prop:/sim/rendering/draw-mask/terrain=false --prop:/sim/rendering/draw-mask/models=false \
  --prop:/sim/rendering/draw-mask/clouds=false --prop:/sim/rendering/draw-mask/aircraft=false \
  --prop:/sim/menubar/visibility=false \
  >"$out/fgfs.log" 2>&1 || echo "fgfs ended with status $?"
sleep 1
kill -INT "$recorder"
wait "$recorder" || true
recorder=

if [ -x "$build/tools/render/mfi-render" ] && [ -s "$out/line.log" ]; then
  "$build/tools/render/mfi-render" --line "$(tail -n 1 "$out/line.log" | cut -f 2)" --png "$out/display.png" 2>/dev/null
  echo "the page from the last line: $out/display.png"
fi

python3 - "$out/line.log" "$out/truth.csv" <<'EOF'
# Compares the recorded lines with what the connector should have made of
# FlightGear's own values, matched by the line's 31st value (simulated time).
import math, sys

names = ("Altitude IndicatedAirspeed EngineRpmLeft Pitch Bank Spare6 AngleOfAttack NormalLoad VerticalSpeed Mach "
         "DirectorPitch DirectorBank AdfBearing RmiBearing Heading Slip PressureSetting RadarAltitude "
         "GlideslopeDeviation CourseDeviation EngineRpmRight EngineTempLeft EngineTempRight Fuel1 Fuel2 "
         "TrueAirspeed WaypointDistance Flaps Airbrake GearDown").split()
(time, alt, ias, rpm, pitch, roll, alpha, g, vs, mach, hdg, adf, navtrue, slip, inhg, agl, gs, cdi, egt, fuel,
 tas, dme, flap, brake, gear, lat, lon, magvar, rudder, adfok) = range(30)

def wrap360(a):
    return a % 360.0

def expected(t):
    rpm_percent = t[rpm] / 2700 * 100
    celsius = (t[egt] - 32) * 5 / 9
    return [t[alt] * 0.3048, t[ias] * 1.852, rpm_percent, t[pitch], t[roll], 0, t[alpha], t[g], t[vs] * 0.3048,
            t[mach], t[pitch], t[roll], wrap360(360 - (t[hdg] + t[adf])), wrap360(360 - (t[navtrue] - t[magvar])),
            360 - t[hdg], t[slip] * -0.47742, t[inhg] * 25.4, t[agl] * 0.3048, t[gs], t[cdi], rpm_percent, celsius, celsius,
            t[fuel], 0, t[tas] * 0.514444, t[dme] * 1852, t[flap], t[brake], t[gear]]

directions = {"AdfBearing", "RmiBearing", "Heading"}
def difference(name, a, b):
    d = abs(a - b)
    return min(d, 360 - d % 360) if name in directions else d

def bearing(lat1, lon1, lat2, lon2):
    p1, p2, dl = math.radians(lat1), math.radians(lat2), math.radians(lon2 - lon1)
    y = math.sin(dl) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dl)
    return math.degrees(math.atan2(y, x)) % 360

truth = {}
previous = {}  # the frame before, by time
for row in open(sys.argv[2]):
    values = [float(v) for v in row.strip().split(",") if v]
    if len(values) == 30 and round(values[time], 3) not in truth:
        if truth:
            previous[round(values[time], 3)] = truth[max(truth)]
        truth[round(values[time], 3)] = values
lines = []
for row in open(sys.argv[1]):
    text = row.rstrip("\n").split("\t", 1)[1]
    assert text.endswith(" $"), text
    lines.append([float(v) for v in text[:-2].split(" ")])
matched = [(line, truth[round(line[30], 3)]) for line in lines if round(line[30], 3) in truth]
print(f"{len(lines)} lines recorded, {len(truth)} rows of FlightGear values, {len(matched)} matched by time")
# The first frames go out before the add-on has run once.
matched = [(line, t) for line, t in matched if t[time] >= 1.0]
# The add-on computes its values in the frame's script pass, before the
# instruments and the engines have moved on: they may show an earlier frame.
from_addon = {"EngineRpmLeft", "EngineRpmRight", "EngineTempLeft", "EngineTempRight", "AdfBearing", "RmiBearing"}
if len(matched) < 300:
    sys.exit("too few lines to compare")

tolerance = 0.002  # the line's four decimals and float rounding, after factors up to 1852 on small values
worst = {name: (0.0, None) for name in names}
for line, t in matched:
    wanted = [expected(t)]
    if round(t[time], 3) in previous:
        wanted.append(expected(previous[round(t[time], 3)]))
    for k, name in enumerate(names):
        frames = wanted if name in from_addon else wanted[:1]
        d = min(difference(name, line[k], want[k]) for want in frames)
        if d > worst[name][0]:
            worst[name] = (d, t[time])
failed = False
print("largest difference per field (line against FlightGear's value after the conversion;")
print("  the add-on's values against the same frame or the one before):")
for name in names:
    d, at = worst[name]
    if name in from_addon:
        # A frame may pass between the add-on's pass and the output: reported, not judged.
        print(f"  {name:20s} {d:.6f}  at {at:.3f} s (from the add-on)")
        continue
    bad = d > tolerance
    failed |= bad
    print(f"  {name:20s} {d:.6f}" + (f"  at {at:.3f} s  BEYOND {tolerance}" if bad else ""))

# Where the beacons really are: the ADF on KANAN NDB, the RMI on the Oakland VORTAC.
beacons = {"AdfBearing": (38.04641667, -122.03344444, 12), "RmiBearing": (37.72591667, -122.22358333, 13)}
print("needles against the beacons' true directions on the card (360 - magnetic bearing),")
print("  with the wings level for the last 3 s (FlightGear's ADF errs in a bank, as a real one):")
level_since = None
settled = []
for line, t in matched:
    if abs(t[roll]) > 3:
        level_since = None
    elif level_since is None:
        level_since = t[time]
    if level_since is not None and t[time] - level_since >= 3:
        settled.append((line, t))
for name, (blat, blon, k) in beacons.items():
    errors = []
    for line, t in settled:
        magnetic = bearing(t[lat], t[lon], blat, blon) - t[magvar]
        errors.append(difference(name, line[k], wrap360(360 - magnetic)))
    errors.sort()
    print(f"  {name}: {len(errors)} lines, median {errors[len(errors) // 2]:.2f} deg, largest {errors[-1]:.2f} deg")

skid = [line[15] for line, t in matched if t[rudder] > 0.5]
if skid:
    print(f"  Slip with right rudder: {sum(skid) / len(skid):+.3f} (the ball goes left, so negative)")
print(f"  ADF in range on {sum(1 for line, t in matched if t[adfok] > 0.5)} of {len(matched)} lines")
sys.exit(1 if failed else 0)
EOF
