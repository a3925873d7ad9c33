#include "tools/send/telemetry_line.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace mfi::send {

std::string telemetryLine(const FlightState& state) {
  std::string line;
  // The longest fixed-point double: 309 integer digits, a sign, the point and the decimals.
  std::array<char, 320> number;
  for (int index = 1; index <= FlightState::kFieldCount; ++index) {
    const std::to_chars_result written = std::to_chars(number.data(), number.data() + number.size(), state.field(index),
                                                       std::chars_format::fixed, kTelemetryDecimals);
    // A value that rounds to zero is written without a sign.
    const bool negativeZero =
        number[0] == '-' && std::all_of(number.data() + 1, written.ptr, [](char c) { return c == '0' || c == '.'; });
    line.append(number.data() + (negativeZero ? 1 : 0), written.ptr);
    line += ' ';
  }
  line += '$';
  return line;
}

}  // namespace mfi::send
