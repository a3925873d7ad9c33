/*
 * Resets every field to zero, then sets the five nonzero start values.
 */
#include "telemetry/flight_state.h"

namespace mfi {

void FlightState::setStartValues() {
  *this = FlightState{};
  Pitch = -0.5;
  NormalLoad = 1.0;
  PressureSetting = 760;
  GlideslopeDeviation = -1;
  CourseDeviation = -1;
}

}  // namespace mfi
