#pragma once
// Where every listener delivers: keeps the text of the last arrival and
// parses it into the flight state.

#include <cstdint>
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
  // How many arrivals have been taken.
  std::uint64_t arrivals() const { return arrivals_; }

 private:
  FlightState& state_;
  std::string lastText_;
  std::uint64_t arrivals_ = 0;
};

}  // namespace mfi
