/*
 * Counts and keeps every arrival, even one that Parse ignores.
 */
#include "telemetry/telemetry_intake.h"

#include "telemetry/telemetry_parser.h"

namespace mfi {

void TelemetryIntake::take(std::string_view arrival) {
  ++arrivals_;
  lastText_.assign(arrival);
  Parse(lastText_, state_);
}

}  // namespace mfi
