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
  // How many arrivals parsed whole (see Parse): only these show that the
  // sender is alive and understood, so only these keep the page fresh.
  std::uint64_t wholeLines() const { return wholeLines_; }

 private:
  FlightState& state_;
  std::string lastText_;
  std::uint64_t wholeLines_ = 0;
};

}  // namespace mfi
