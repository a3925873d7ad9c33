#pragma once
// What every listener test uses, whichever sockets it tests: telemetry lines,
// the flight state they leave, and the process's memory figures. Plain C++.

#include <charconv>
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

#include "telemetry/flight_state.h"
#include "telemetry/telemetry_parser.h"

namespace mfi::test {

// Thirty whole-number values that differ for every seed, then "$".
inline std::string TelemetryLine(int seed) {
  std::string line;
  for (int k = 1; k <= FlightState::kFieldCount; ++k) line += std::to_string(seed * 100 + k) + ' ';
  return line + '$';
}

// The flight state that `line` leaves, from the start values.
inline FlightState StateAfter(std::string_view line) {
  FlightState expected;
  expected.setStartValues();
  Parse(line, expected);
  return expected;
}

// A size from /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when it is missing.
inline std::size_t ProcessStatusBytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.size() <= field.size() || line.compare(0, field.size(), field) != 0 || line[field.size()] != ':') {
      continue;
    }
    const std::size_t digits = line.find_first_of("0123456789");
    if (digits == std::string::npos) return 0;
    std::size_t kilobytes = 0;
    std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
    return kilobytes * 1024;
  }
  return 0;
}

// Starts the peak resident set (VmHWM) afresh from the current one; false when the system refuses.
inline bool ResetPeakResidentSet() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  return clearRefs.good();
}

}  // namespace mfi::test
