#pragma once
// The log that --record writes and --replay reads: one arrival a line, the
// seconds since the first arrival with three decimals, a tab, and the
// arrival's text. A log line cannot hold a line break, so CR and LF bytes are
// left out of the recorded text; every other byte is kept as it came.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mfi::send {

struct Arrival {
  std::int64_t milliseconds = 0;  // since the first arrival
  std::string text;
};

// A log that cannot be read or replayed; the message names the file and, for a
// bad line, its number ("FILE:LINE: ...").
class LogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The log line for one arrival, with its line end.
std::string logLine(std::int64_t milliseconds, std::string_view text);

// Reads a whole log. Times must be whole or have up to three decimals, must
// not go backwards, and the log must hold at least one arrival; a CR before a
// line's LF is dropped, so a log edited on Windows still reads.
std::vector<Arrival> parseLog(std::string_view content, std::string_view fileName);

// Reads the file and parses it.
std::vector<Arrival> readLog(const std::string& path);

}  // namespace mfi::send
