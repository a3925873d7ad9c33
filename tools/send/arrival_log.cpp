/*
 * Converts arrivals to log lines and back. For reading, readLog loads the whole file and passes it
 * to parseLog, which cuts it into lines, has parseTime check each time and throws a LogError at
 * the first bad line. Times stay whole milliseconds throughout, so no rounding creeps in between
 * writing and reading.
 */
#include "tools/send/arrival_log.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace mfi::send {
namespace {

constexpr int kMillisecondDigits = 3;
// Eleven days: longer than any recording, and short enough that every replay
// delay, even at the slowest speed, fits the clock.
constexpr std::int64_t kLongestLogSeconds = 1'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// True for an empty text, so parseTime checks for missing digits itself.
bool allDigits(std::string_view text) {
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

std::string quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

// Needs a time that is not negative, since both the quotient and the remainder would carry the
// sign; 12005 gives 12.005.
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
  // A point must have digits on both sides: 12 and 12.5 pass, while 12. and .5 and 12.3456 do not.
  const bool wellFormed =
      !whole.empty() && allDigits(whole) && allDigits(fraction) &&
      (point == std::string_view::npos || (!fraction.empty() && fraction.size() <= kMillisecondDigits));
  if (!wellFormed) {
    problem = "bad time " + quoted(text) + ", expected seconds with up to three decimals such as 12.345";
    return std::nullopt;
  }
  std::int64_t seconds = 0;
  const std::from_chars_result read = std::from_chars(whole.data(), whole.data() + whole.size(), seconds);
  // The text is all digits by now, so an error here means overflow; the limit also keeps the
  // multiplication by 1000 in range.
  if (read.ec != std::errc() || seconds > kLongestLogSeconds) {
    problem = "time " + quoted(text) + " is too large";
    return std::nullopt;
  }
  std::int64_t milliseconds = 0;
  // Missing decimals count as zeros: the fraction 5 becomes 500, and 05 becomes 50.
  for (std::size_t i = 0; i < kMillisecondDigits; ++i) {
    milliseconds = milliseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  }
  return seconds * 1000 + milliseconds;
}

}  // namespace

std::string logLine(std::int64_t milliseconds, std::string_view text) {
  std::string line = timeText(milliseconds);
  line += '\t';
  // Tabs in the text can stay, because parseLog splits at the first tab, the one after the time.
  for (const char c : text) {
    if (c != '\r' && c != '\n') line += c;
  }
  line += '\n';
  return line;
}

std::vector<Arrival> parseLog(std::string_view content, std::string_view fileName) {
  std::vector<Arrival> arrivals;
  int lineNumber = 0;
  while (!content.empty()) {
    ++lineNumber;
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Always throws; the code below relies on that when it reads `milliseconds` after a failed
    // check.
    const auto fail = [&](const std::string& problem) {
      throw LogError(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem);
    };
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) fail("no tab between the time and the text");
    std::string problem;
    const std::optional<std::int64_t> milliseconds = parseTime(line.substr(0, tab), problem);
    if (!milliseconds) fail(problem);
    // Equal times are allowed, and comparing with the previous line alone keeps the whole log in
    // order.
    if (!arrivals.empty() && *milliseconds < arrivals.back().milliseconds) {
      fail("time " + timeText(*milliseconds) + " is before the previous line's " +
           timeText(arrivals.back().milliseconds));
    }
    arrivals.push_back({*milliseconds, std::string(line.substr(tab + 1))});
  }
  if (arrivals.empty()) throw LogError(std::string(fileName) + ": no arrivals in the log");
  return arrivals;
}

std::vector<Arrival> readLog(const std::string& path) {
  // The file is closed on the throwing paths too.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw LogError(path + ": cannot open: " + std::strerror(errno));
  std::string content;
  std::array<char, 65536> buffer;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) content.append(buffer.data(), count);
  // A count of zero ends the loop at the end of the file and on an error alike; ferror tells them
  // apart.
  if (std::ferror(file.get())) throw LogError(path + ": cannot read: " + std::strerror(errno));
  return parseLog(content, path);
}

}  // namespace mfi::send
