#pragma once
// The log that --record writes and --replay reads: one arrival a line, the
// seconds since the first arrival with three decimals, a tab, and the
// arrival's text. A log line cannot hold a line break, so CR and LF bytes are
// left out of the recorded text; every other byte is kept as it came.

#include <array>
#include <cstdint>
#include <optional>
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

// A log line holds at most a datagram's text (--record takes 64 KiB) and its time.
inline constexpr std::size_t kLongestLogLine = 65536 + 64;

// Reads a whole log. Times must be whole or have up to three decimals, must
// not go backwards, and the log must hold at least one arrival; a CR before a
// line's LF is dropped, so a log edited on Windows still reads. No line may
// be longer than kLongestLogLine.
std::vector<Arrival> parseLog(std::string_view content, std::string_view fileName);

// Reads a log one arrival at a time, checking each line as parseLog does:
// a log that comes through a pipe is taken as it comes, and no more of a
// line than kLongestLogLine is ever held, even from a file that never ends.
class LogReader {
 public:
  // LogError when the file cannot be opened.
  explicit LogReader(const std::string& path);
  ~LogReader();
  LogReader(const LogReader&) = delete;
  LogReader& operator=(const LogReader&) = delete;

  // The next arrival; nothing after the last one. LogError at a bad line, a
  // failed read, or the end of a log without arrivals.
  std::optional<Arrival> next();

  // Whether the log is a file that can be read again from its start.
  bool canBeReadAgain() const { return plainFile_; }
  // Starts again at the first line; only a log that can be read again.
  void rewind();

 private:
  // The next line without its LF; nothing at the end of the log.
  std::optional<std::string> nextLine();

  std::string path_;
  int descriptor_ = -1;
  bool plainFile_ = false;
  std::array<char, 65536> chunk_{};
  std::size_t chunkStart_ = 0;
  std::size_t chunkEnd_ = 0;
  int lineNumber_ = 0;
  std::optional<std::int64_t> previous_;
};

// Reads the whole file through a LogReader.
std::vector<Arrival> readLog(const std::string& path);

}  // namespace mfi::send
