#pragma once
// Telemetry lines of four moments of a flight, as a simulator sends them:
// what the frame benchmarks draw. Values in telemetry order: altitude, IAS,
// left RPM, pitch, bank, spare, AoA, g, vertical speed, Mach, director pitch
// and bank, ADF and RMI bearings, heading, slip, pressure, radar altitude,
// glide slope and course deviations, right RPM, exhaust temperatures, the
// two fuel tanks, TAS, waypoint distance, flaps, airbrake, gear.

#include <array>
#include <string_view>

namespace mfi::bench {

struct NamedLine {
  std::string_view name;
  std::string_view line;
};

inline constexpr std::array<NamedLine, 4> kFlightMoments = {{
    {"parked", "0 0 0 0.5 0 0 0 1 0 0 0 0 35 -20 90 0 760 0 -1 -1 0 20 20 2600 1900 0 12500 0 0 1 $"},
    {"cruise",
     "8000 850 88 2.2 -3 0 3.1 1 0.4 0.82 1.5 -2 40 -65 125 0.05 760 0 -1 -1 88 610 615 2100 1500 245 86000 0 0 0 $"},
    {"7g-turn-afterburner",
     "4200 920 103 6 78 0 16 7 35 0.88 8 70 -120 30 250 0.3 760 0 -1 -1 103 780 790 1500 1100 265 42000 0 0 0 $"},
    {"approach-gear-flaps",
     "320 290 78 3 -4 0 9.5 1.02 -3.8 0.24 2.8 -3.5 5 8 178 -0.1 760 305 0.15 -0.25 78 520 525 900 600 82 6200 1 0 1 $"},
}};

}  // namespace mfi::bench
