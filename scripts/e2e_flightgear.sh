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
# Besides the fields, judges the RMI against the VOR's own bearing and that
# the engine's RPM follows each throttle step.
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
# Each row of a plan, from its second on: the pitch and bank held, the
# rudder, the flaps and the throttle.
case "${FLIGHT:-check}" in
  check)
    seconds=85; rate=30
    plan='0    2    0  0    0    0.8
          8    3  -25  0    0    0.8
          24   2    0  0    0    0.8
          30   2    0  0.6  0    0.8
          38   2    0  0    0.5  0.8
          46   4   30  0    0.5  1.0
          60   2    0  0    0.5  0.5' ;;
  tour)
    seconds=300; rate=60
    plan='0    2    0  0    0    0.8
          15   2  -30  0    0    0.8
          45   2    0  0    0    0.8
          55   9    0  0    0    1.0
          95   9   20  0    0    1.0
          120  2    0  0    0    0.7
          135 -5    0  0    0    0.3
          170 -5   25  0    0    0.3
          195  1    0  0.5  0    0.6
          205  2    0  0    0.5  0.9
          225  3   35  0    0.5  0.9
          255  2    0  0    0    0.5
          270  6  -20  0    0    1.0
          290  2    0  0    0    0.8' ;;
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
  /instrumentation/nav[0]/radials/reciprocal-radial-deg
  /instrumentation/nav[0]/in-range
  /controls/engines/engine[0]/throttle
  /e2e/plan-start-sec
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
awk 'NF {print $1, $2, $3, $4, $5, $6}' <<<"$plan" >"$out/plan.txt"

# The scripted flight, flown by a simple attitude hold: level, a left turn,
# a skid on right rudder, flaps, a right turn at full throttle, then half
# throttle. FlightGear ends itself.
cat >"$work/flight/addon-metadata.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PropertyList><meta><file-type type="string">FlightGear add-on metadata</file-type>
<format-version type="int">1</format-version></meta>
<addon><identifier type="string">org.zelvar.mfi.testflight</identifier><name type="string">test flight</name>
<version type="string">1.0.0</version></addon></PropertyList>
EOF
cat >"$work/flight/addon-main.nas" <<EOF
var plan = [
$(awk 'NF {printf "    [%s, %s, %s, %s, %s, %s],\n", $1, $2, $3, $4, $5, $6}' <<<"$plan")
];
var start = nil;
var clamp = func(x, limit) { return x > limit ? limit : (x < -limit ? -limit : x); };
var fly = func {
    var now = getprop("/sim/time/elapsed-sec");
    if (start == nil) {
        start = now;
        setprop("/e2e/plan-start-sec", start);
        # The Cessna's ADF starts in antenna mode, where the needle does not
        # point: the pilot presses the receiver's ADF button.
        setprop("/instrumentation/adf[0]/adf-btn", 1);
    }
    var step = plan[0];
    foreach (var row; plan) if (now - start >= row[0]) step = row;
    var pitch = getprop("/orientation/pitch-deg");
    var bank = getprop("/orientation/roll-deg");
    # FlightGear's elevator is positive nose down.
    setprop("/controls/flight/elevator", clamp(-0.06 * (step[1] - pitch), 0.6));
    setprop("/controls/flight/aileron", clamp(0.03 * (step[2] - bank), 0.5));
    setprop("/controls/flight/rudder", step[3]);
    setprop("/controls/flight/flaps", step[4]);
    # The Cessna copies this to /controls/engines/engine[0]/throttle every
    # frame: a throttle set there would be undone before the engine saw it.
    setprop("/controls/engines/current-engine/throttle", step[5]);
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

python3 - "$out/line.log" "$out/truth.csv" "$out/plan.txt" <<'EOF'
# Compares the recorded lines with what the connector should have made of
# FlightGear's own values, matched by the line's 31st value (simulated time).
import math, sys

names = ("Altitude IndicatedAirspeed EngineRpmLeft Pitch Bank Spare6 AngleOfAttack NormalLoad VerticalSpeed Mach "
         "DirectorPitch DirectorBank AdfBearing RmiBearing Heading Slip PressureSetting RadarAltitude "
         "GlideslopeDeviation CourseDeviation EngineRpmRight EngineTempLeft EngineTempRight Fuel1 Fuel2 "
         "TrueAirspeed WaypointDistance Flaps Airbrake GearDown").split()
(time, alt, ias, rpm, pitch, roll, alpha, g, vs, mach, hdg, adf, navtrue, slip, inhg, agl, gs, cdi, egt, fuel,
 tas, dme, flap, brake, gear, lat, lon, magvar, rudder, adfok, navradial, navok, throttle, planstart) = range(34)

def wrap360(a):
    return a % 360.0

def rmi_magnetic(t):
    # The station's own radial where NAV1 receives it, else NAV1's true bearing with the local variation.
    return t[navradial] if t[navok] > 0.5 else t[navtrue] - t[magvar]

def expected(t):
    rpm_percent = t[rpm] / 2700 * 100
    celsius = (t[egt] - 32) * 5 / 9
    return [t[alt] * 0.3048, t[ias] * 1.852, rpm_percent, t[pitch], t[roll], 0, t[alpha], t[g], t[vs] * 0.3048,
            t[mach], t[pitch], t[roll], wrap360(360 - (t[hdg] + t[adf])), wrap360(360 - rmi_magnetic(t)),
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
    if len(values) == 34 and round(values[time], 3) not in truth:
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

# Where the NDB really is: the ADF against its true direction on the card.
ndb = (38.04641667, -122.03344444)
print("the ADF needle against the KANAN NDB's direction on the card (360 - magnetic bearing),")
print("  with the wings level for the last 3 s (FlightGear's ADF errs in a bank, as a real one):")
level_since = None
errors = []
for line, t in matched:
    if abs(t[roll]) > 3:
        level_since = None
    elif level_since is None:
        level_since = t[time]
    if level_since is not None and t[time] - level_since >= 3:
        magnetic = bearing(t[lat], t[lon], *ndb) - t[magvar]
        errors.append(difference("AdfBearing", line[12], wrap360(360 - magnetic)))
errors.sort()
if errors:
    print(f"  AdfBearing: {len(errors)} lines, median {errors[len(errors) // 2]:.2f} deg, largest {errors[-1]:.2f} deg")

# The RMI against the VOR's own bearing, the station's reciprocal radial: the
# bearing the course bar and a panel RMI use.
rmi_tolerance = 0.1  # degrees; the station's bearing moves far less in the frame the add-on may lag
errors = sorted(difference("RmiBearing", line[13], wrap360(360 - t[navradial])) for line, t in matched if t[navok] > 0.5)
if not errors:
    sys.exit("NAV1 never received the VOR")
rmi_bad = errors[-1] > rmi_tolerance
failed |= rmi_bad
print(f"the RMI needle against the VOR's own bearing (360 - reciprocal radial), {len(errors)} lines with the VOR received:")
print(f"  median {errors[len(errors) // 2]:.3f} deg, largest {errors[-1]:.3f} deg"
      + (f"  BEYOND {rmi_tolerance}" if rmi_bad else ""))

# The throttle steps: each must reach the engine, and the RPM must follow it.
plan = [[float(v) for v in row.split()] for row in open(sys.argv[3]) if row.strip()]
start = max(t[planstart] for line, t in matched)
def during(begin, end):
    return [(line, t) for line, t in matched if begin <= t[time] - start < end]
def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else float("nan")
rpms = [line[2] for line, t in matched]
print(f"engine RPM over the flight: {min(rpms):.1f} to {max(rpms):.1f} %")
print("throttle steps (from s: throttle; how far the engine's throttle was off it; RPM in the 2 s before,")
print("  2 to 4 s after, the step's last 3 s):")
# The RPM answers a throttle step within a second or two, before the
# airspeed, which moves it too, has changed much. The Cessna's moved 2 to 9 %
# a tenth of throttle; with the throttle not reaching the engine, the pitch
# moved it, against the throttle as often as with it.
min_rpm_step = 1.0  # % for each tenth of throttle moved, the same way
ends = [row[0] for row in plan[1:]] + [max(t[time] for line, t in matched) - start]
for previous, row, end in zip([None] + plan, plan, ends):
    held = during(row[0] + 0.5, end)
    off = max((abs(t[throttle] - row[5]) for line, t in held), default=float("nan"))
    before = median(line[2] for line, t in during(row[0] - 2, row[0]))
    after = median(line[2] for line, t in during(row[0] + 2, row[0] + 4))
    settled = median(line[2] for line, t in during(end - 3, end))
    report = f"  {row[0]:5.0f} s: {row[5]:.1f}; off by {off:.4f}, RPM {before:5.1f} -> {after:5.1f}, {settled:5.1f} %"
    moved = row[5] - previous[5] if previous else 0
    if moved:
        followed = off <= 0.001 and (after - before) / (moved * 10) >= min_rpm_step
        failed |= not followed
        report += "" if followed else "  NOT FOLLOWED"
    print(report)

skid = [line[15] for line, t in matched if t[rudder] > 0.5]
if skid:
    print(f"  Slip with right rudder: {sum(skid) / len(skid):+.3f} (the ball goes left, so negative)")
print(f"  ADF in range on {sum(1 for line, t in matched if t[adfok] > 0.5)} of {len(matched)} lines")
sys.exit(1 if failed else 0)
EOF
