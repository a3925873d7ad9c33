#pragma once
// Writes the flight state as a telemetry line: the thirty values in index
// order, each followed by one blank, then "$".

#include <string>

#include "telemetry/flight_state.h"

namespace mfi::send {

// Digits after the point of every value: finer than any instrument shows.
inline constexpr int kTelemetryDecimals = 4;

// Values are written in fixed-point form whatever the locale. A value that is
// not finite is written as "nan" or "inf", which the display does not take:
// the line is cut short there, as it would be from any other sender.
std::string telemetryLine(const FlightState& state);

}  // namespace mfi::send
