#pragma once
// Turns one arrival of telemetry text into flight-state values.

#include <string_view>

#include "telemetry/flight_state.h"

namespace mfi {

// Most values a line may carry; values 31..40 are read and dropped.
constexpr int kMaxTelemetryValues = 40;

// Radar altitude is only trusted up to this height and bank.
constexpr double kRadarAltitudeLimit = 1480;
constexpr double kRadarBankLimit = 65;

// Parses `text` from its first character up to its first "$". Every completed
// value k (1..30) reaches field k; a bad value stops the parse silently and
// keeps what was stored before it. Fields the arrival has not reached keep
// their current value.
// Returns whether the line parsed whole: at least one value, every value
// read, and its "$" reached. A line cut short or stopped by a bad value
// still stores what came before the stop, but is not whole.
bool Parse(std::string_view text, FlightState& state);

}  // namespace mfi
