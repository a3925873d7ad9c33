#pragma once
// Where both listeners deliver: keeps the last text of each transport and
// parses it into the flight state.

#include <string>
#include <string_view>

#include "telemetry/flight_state.h"

namespace mfi {

class TelemetryIntake {
 public:
  explicit TelemetryIntake(FlightState& state) : state_(state) {}

  // One UDP datagram, its bytes unchanged.
  void takeUdpDatagram(std::string_view datagram);
  // One complete line from a TCP connection's framer.
  void takeTcpLine(std::string_view line);

  const std::string& lastUdpText() const { return lastUdpText_; }
  const std::string& lastTcpText() const { return lastTcpText_; }

 private:
  FlightState& state_;
  std::string lastUdpText_;
  std::string lastTcpText_;
};

}  // namespace mfi
