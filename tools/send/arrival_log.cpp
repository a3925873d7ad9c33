/*
 * Formats arrivals as log lines and reads them back, either from text in memory or from a
 * descriptor in chunks. Both ways of reading pass each line through parseLogLine, which checks
 * length, tab and time and compares the time with the arrival before it. LogReader carries that
 * earlier time, the line number and the unread part of its chunk from call to call, so rewind has
 * to reset all of them together. Problems are thrown as LogError, and a log without arrivals
 * counts as one.
 */
#include "tools/send/arrival_log.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace mfi::send {
namespace {

constexpr int kMillisecondDigits = 3;
// Eleven days: longer than any recording, and short enough that every replay
// delay, even at the slowest speed, fits the clock.
constexpr std::int64_t kLongestLogSeconds = 1'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool allDigits(std::string_view text) {
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

std::string quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

// Expects a time of zero or more: 12345 gives "12.345" and 7 gives "0.007", the padding keeping
// the decimals in their places.
std::string timeText(std::int64_t milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64 ".%03" PRId64, milliseconds / 1000, milliseconds % 1000);
  return text;
}

// Seconds with up to three decimals, as whole milliseconds; none, and the
// reason in `problem`, when the text is not such a time.
std::optional<std::int64_t> parseTime(std::string_view text, std::string& problem) {
  if (!text.empty() && text.front() == '-') {
    problem = "negative time " + quoted(text);
    return std::nullopt;
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // allDigits accepts empty text, so the empty cases are tested by themselves: ".5" and "12." are
  // both refused, while "12" passes.
  const bool wellFormed =
      !whole.empty() && allDigits(whole) && allDigits(fraction) &&
      (point == std::string_view::npos || (!fraction.empty() && fraction.size() <= kMillisecondDigits));
  if (!wellFormed) {
    problem = "bad time " + quoted(text) + ", expected seconds with up to three decimals such as 12.345";
    return std::nullopt;
  }
  std::int64_t seconds = 0;
  const std::from_chars_result read = std::from_chars(whole.data(), whole.data() + whole.size(), seconds);
  // Digits too many for 64 bits come back as an error code, and the limit on the rest keeps the
  // multiplication by 1000 below from overflowing.
  if (read.ec != std::errc() || seconds > kLongestLogSeconds) {
    problem = "time " + quoted(text) + " is too large";
    return std::nullopt;
  }
  std::int64_t milliseconds = 0;
  // Missing decimals count as zeros: "12.5" runs through 5, 50 and 500, and the result is 12500.
  for (std::size_t i = 0; i < kMillisecondDigits; ++i) {
    milliseconds = milliseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  }
  return seconds * 1000 + milliseconds;
}

}  // namespace

// Tabs in the text stay, because reading splits at the first tab only and the time never holds
// one.
std::string logLine(std::int64_t milliseconds, std::string_view text) {
  std::string line = timeText(milliseconds);
  line += '\t';
  for (const char c : text) {
    if (c != '\r' && c != '\n') line += c;
  }
  line += '\n';
  return line;
}

namespace {

// One line of a log, without its LF, checked against the arrival before it.
Arrival parseLogLine(std::string_view line, int lineNumber, std::string_view fileName,
                     const std::optional<std::int64_t>& previous) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Builds the error without throwing it, so that every way out below is a visible throw at its
  // own place.
  const auto fail = [&](const std::string& problem) {
    return LogError(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem);
  };
  if (line.size() > kLongestLogLine) {
    throw fail("longer than " + std::to_string(kLongestLogLine) + " bytes, more than --record writes");
  }
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) throw fail("no tab between the time and the text");
  std::string problem;
  const std::optional<std::int64_t> milliseconds = parseTime(line.substr(0, tab), problem);
  if (!milliseconds) throw fail(problem);
  // Equal times pass, since two arrivals may fall in the same millisecond.
  if (previous && *milliseconds < *previous) {
    throw fail("time " + timeText(*milliseconds) + " is before the previous line's " + timeText(*previous));
  }
  return {*milliseconds, std::string(line.substr(tab + 1))};
}

#ifdef _WIN32
// Binary mode keeps the C runtime from translating CR LF pairs or taking a Ctrl-Z byte for the end
// of the file.
int OpenForReading(const char* path) { return ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
std::int64_t ReadSome(int descriptor, char* data, std::size_t size) {
  return ::_read(descriptor, data, static_cast<unsigned>(size));
}
void SeekToStart(int descriptor) { ::_lseeki64(descriptor, 0, SEEK_SET); }
void CloseFile(int descriptor) { ::_close(descriptor); }
#else
int OpenForReading(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC); }
std::int64_t ReadSome(int descriptor, char* data, std::size_t size) {
  ssize_t count = 0;
  // A signal can interrupt a waiting read before any byte has come; that is no failure of the log,
  // so the read is tried again.
  do {
    count = ::read(descriptor, data, size);
  } while (count < 0 && errno == EINTR);
  return count;
}
void SeekToStart(int descriptor) { ::lseek(descriptor, 0, SEEK_SET); }
void CloseFile(int descriptor) { ::close(descriptor); }
#endif

LogError noArrivals(std::string_view fileName) {
  return LogError(std::string(fileName) + ": no arrivals in the log");
}

}  // namespace

std::vector<Arrival> parseLog(std::string_view content, std::string_view fileName) {
  std::vector<Arrival> arrivals;
  int lineNumber = 0;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = content.substr(0, end);
    // A final LF leaves the content empty and ends the loop, so it adds no blank line; a blank
    // line further up is parsed and refused for having no tab.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    const std::optional<std::int64_t> previous =
        arrivals.empty() ? std::nullopt : std::optional(arrivals.back().milliseconds);
    arrivals.push_back(parseLogLine(line, ++lineNumber, fileName, previous));
  }
  if (arrivals.empty()) throw noArrivals(fileName);
  return arrivals;
}

LogReader::LogReader(const std::string& path) : path_(path), descriptor_(OpenForReading(path.c_str())) {
  // A constructor that throws never runs its destructor, so CloseFile is not called on the failed
  // descriptor.
  if (descriptor_ < 0) throw LogError(path + ": cannot open: " + std::strerror(errno));
  std::error_code error;
  // With an error code passed in, a failed query throws nothing and gives false, so the log then
  // counts as one that cannot be read again.
  plainFile_ = std::filesystem::is_regular_file(path, error);
}

LogReader::~LogReader() { CloseFile(descriptor_); }

// Gathers one line, which may span several chunks, and leaves what follows its LF in chunk_ for
// the next call.
std::optional<std::string> LogReader::nextLine() {
  constexpr std::size_t kLongestWithCr = kLongestLogLine + 1;
  std::string line;
  bool any = false;
  while (true) {
    if (chunkStart_ == chunkEnd_) {
      // What has come so far, without waiting for a whole chunk: a pipe's
      // writer may be slow, and each line is due when it comes.
      const std::int64_t count = ReadSome(descriptor_, chunk_.data(), chunk_.size());
      if (count < 0) throw LogError(path_ + ": cannot read: " + std::strerror(errno));
      chunkStart_ = 0;
      chunkEnd_ = static_cast<std::size_t>(count);
      if (count == 0) {
        // Bytes taken before the end without an LF are a last line in their own right; only an end
        // with nothing taken means there are no more lines.
        if (!any) return std::nullopt;
        return line;
      }
    }
    any = true;
    const char* start = chunk_.data() + chunkStart_;
    const std::size_t left = chunkEnd_ - chunkStart_;
    const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', left));
    const std::size_t taken = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - start) : left;
    // Past the longest line and the CR that may end it, a line is refused
    // as it stands: no more of it is kept.
    const std::size_t room = kLongestWithCr + 1 - line.size();
    line.append(start, std::min(taken, room));
    chunkStart_ += taken;
    if (line.size() > kLongestWithCr) return line;
    if (lineFeed != nullptr) {
      // Steps over the LF, which belongs to neither this line nor the next.
      ++chunkStart_;
      return line;
    }
  }
}

std::optional<Arrival> LogReader::next() {
  std::optional<std::string> line = nextLine();
  if (!line) {
    // previous_ is set by every good line, so it also tells whether the log has held an arrival
    // since the start or the last rewind.
    if (!previous_) throw noArrivals(path_);
    return std::nullopt;
  }
  Arrival arrival = parseLogLine(*line, ++lineNumber_, path_, previous_);
  previous_ = arrival.milliseconds;
  return arrival;
}

void LogReader::rewind() {
  SeekToStart(descriptor_);
  // Bytes still buffered come from the old position and would otherwise be served before those of
  // the first line.
  chunkStart_ = chunkEnd_ = 0;
  lineNumber_ = 0;
  // Without this the first line would be compared with the last one read and refused as going
  // backwards.
  previous_.reset();
}

std::vector<Arrival> readLog(const std::string& path) {
  // The result is never empty, because next throws at the end of a log that held no arrivals.
  LogReader reader(path);
  std::vector<Arrival> arrivals;
  while (std::optional<Arrival> arrival = reader.next()) arrivals.push_back(std::move(*arrival));
  return arrivals;
}

}  // namespace mfi::send
