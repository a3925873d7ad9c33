/*
 * Copies each arrival before parsing it, and counts the whole ones.
 */
#include "telemetry/telemetry_intake.h"

#include "telemetry/telemetry_parser.h"

namespace mfi {

void TelemetryIntake::take(std::string_view arrival) {
  lastText_.assign(arrival);
  if (Parse(lastText_, state_)) ++wholeLines_;
}

}  // namespace mfi
