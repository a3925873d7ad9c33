#!/usr/bin/env bash
# The README's screenshot, rendered by mfi-render from a realistic cruise state:
#   scripts/screenshot.sh BUILD_DIR           writes docs/flight-page.png
#   scripts/screenshot.sh --check BUILD_DIR   fails when docs/flight-page.png is not what the build draws
set -euo pipefail
check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
build=${1:-build/release}
screenshot=$(cd "$(dirname "$0")/.." && pwd)/docs/flight-page.png
# Altitude, IAS, RPM L, pitch, bank, -, AoA, g, Vy, Mach, director pitch/bank, ADF, RMI, heading, slip,
# pressure, radar alt, glide slope, course, RPM R, temp L/R, fuel 1/2, TAS, distance, flaps, airbrake, gear.
line="6240 742 91.5 4.2 -18.6 0 5.2 1.3 6.4 0.82 6 -10 310 250 300 0.15 760 0 -0.25 0.35 92.3 640 655 2310 1455 246.5 48600 0 0 0 $"
if ! $check; then
  "$build/tools/render/mfi-render" --line "$line" --frames 2 --png "$screenshot"
  echo "wrote docs/flight-page.png"
  exit 0
fi
drawn=$(mktemp --suffix=.png)
trap 'rm -f "$drawn"' EXIT
"$build/tools/render/mfi-render" --line "$line" --frames 2 --png "$drawn"
cmp -s "$drawn" "$screenshot" || { echo "docs/flight-page.png is not what this build draws: run make screenshot" >&2; exit 1; }
echo "docs/flight-page.png is what this build draws"
