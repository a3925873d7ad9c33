#pragma once
// Degree helpers shared by the flight model, the runway geometry and the demo.

#include <cmath>
#include <numbers>

namespace mfi::send {

inline double radians(double degrees) { return degrees * std::numbers::pi / 180; }
inline double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The same direction as an angle in [0, 360).
inline double wrap360(double angle) {
  const double wrapped = std::fmod(angle, 360.0);
  if (wrapped < 0) {
    const double shifted = wrapped + 360;
    return shifted < 360 ? shifted : 0;  // a tiny negative angle rounds up to 360
  }
  return wrapped;
}

// The same turn as an angle in [-180, 180).
inline double wrap180(double angle) { return wrap360(angle + 180) - 180; }

}  // namespace mfi::send
