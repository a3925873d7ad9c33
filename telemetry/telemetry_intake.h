#pragma once
// Where every listener delivers: keeps the text of the last arrival and
// parses it into the flight state.

#include <string>
#include <string_view>

#include "telemetry/flight_state.h"

namespace mfi {

class TelemetryIntake {
 public:
  explicit TelemetryIntake(FlightState& state) : state_(state) {}

  // One arrival: a UDP datagram's bytes unchanged, or one complete line from
  // a TCP connection's framer.
  void take(std::string_view arrival);

  const std::string& lastText() const { return lastText_; }

 private:
  FlightState& state_;
  std::string lastText_;
};

}  // namespace mfi
