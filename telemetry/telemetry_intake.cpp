#include "telemetry/telemetry_intake.h"

#include "telemetry/telemetry_parser.h"

namespace mfi {

void TelemetryIntake::takeUdpDatagram(std::string_view datagram) {
  lastUdpText_.assign(datagram);
  Parse(lastUdpText_, state_);
}

void TelemetryIntake::takeTcpLine(std::string_view line) {
  lastTcpText_.assign(line);
  Parse(lastTcpText_, state_);
}

}  // namespace mfi
