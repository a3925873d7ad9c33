#!/usr/bin/env bash
# Renders the README's screenshot from a realistic cruise state: scripts/screenshot.sh BUILD_DIR
set -euo pipefail
build=${1:-build/release}
# Altitude, IAS, RPM L, pitch, bank, -, AoA, g, Vy, Mach, director pitch/bank, ADF, RMI, heading, slip,
# pressure, radar alt, glide slope, course, RPM R, temp L/R, fuel 1/2, TAS, distance, flaps, airbrake, gear.
line="6240 742 91.5 4.2 -18.6 0 5.2 1.3 6.4 0.82 6 -10 310 250 300 0.15 760 0 -0.25 0.35 92.3 640 655 2310 1455 246.5 48600 0 0 0 $"
"$build/tools/render/mfi-render" --line "$line" --frames 2 --png docs/flight-page.png
echo "wrote docs/flight-page.png"
