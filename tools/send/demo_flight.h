#pragma once
// The demo flight: about two minutes from a parked aircraft through engine
// start, an afterburner take-off, a climbing turn, a supersonic dash, a high-g
// break turn, a descent with the airbrake and an instrument approach to a
// landing, as the thirty telemetry values. It repeats without end.

#include <vector>

#include "telemetry/flight_state.h"

namespace mfi::send {

class DemoFlight {
 public:
  // Flies the whole flight once, in small steps, and keeps every step.
  DemoFlight();

  // Seconds until the flight repeats.
  double period() const;

  // The flight state `seconds` after the start (of any repetition), to the
  // nearest step of the flight. The time must be finite.
  FlightState at(double seconds) const;

 private:
  std::vector<FlightState> steps_;
};

}  // namespace mfi::send
