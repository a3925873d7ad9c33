/*
 * Reads five settings lines into a Settings value and writes them back through a temporary file.
 * Reading collects chunks until TextEndWatch has seen enough, cuts the text into lines and accepts
 * it only if the first four are integers. Writing goes through create, write, sync, close and
 * rename in that order, and a failure after creation removes the temporary file. File access goes
 * through the FileOperations passed in, and reading turns a failure into an empty result.
 */
#include "app/settings_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

namespace mfi {
namespace {

constexpr char kTemporarySuffix[] = ".new";
constexpr std::size_t kReadChunk = 4096;
constexpr unsigned char kLastTrimmedCode = 32;

// Splits the text into lines the way a text list does: CR LF, LF and CR each
// end a line, and a break at the very end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair; otherwise it would end a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last break is still a line: "a\nb" gives two lines, and "a\nb\n" gives the same
  // two.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Follows the text as it is read, to stop reading once nothing more can matter:
// after a NUL, or once line 5 is complete.
class TextEndWatch {
 public:
  void take(std::string_view chunk) {
    for (const char c : chunk) {
      if (c == '\0') ended_ = true;
      if (c == '\r' || (c == '\n' && previous_ != '\r')) ++lineBreaks_;
      previous_ = c;
    }
  }
  bool enough() const { return ended_ || lineBreaks_ >= kSettingsLineCount; }

 private:
  bool ended_ = false;
  int lineBreaks_ = 0;
  // Kept between chunks, so a CR LF split across two reads still counts as one break.
  char previous_ = '\0';
};

std::string_view TrimTrailingControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= kLastTrimmedCode) text.remove_suffix(1);
  return text;
}

std::string DecimalText(std::int32_t value) {
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

bool WriteAll(FileOperations& files, int descriptor, std::string_view data) {
  // A write may take only part of the data, so the rest is offered again until nothing is left.
  while (!data.empty()) {
    const std::int64_t written = files.write(descriptor, data.data(), data.size());
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

}  // namespace

std::optional<std::int32_t> ParseSettingsInteger(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (line[i] == '+' || line[i] == '-') {
    negative = line[i] == '-';
    ++i;
  }
  int base = 10;
  // from_chars accepts no prefix for base 16, so it is skipped here; only a lowercase x is
  // recognised.
  if (line.substr(i, 1) == "$") {
    base = 16;
    i += 1;
  } else if (line.substr(i, 2) == "0x") {
    base = 16;
    i += 2;
  }
  const std::string_view digits = line.substr(i);
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  // An unsigned target makes from_chars refuse a second sign, so "--5" fails.
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size()) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  // The negative range reaches one further: -2147483648 passes, 2147483648 does not, and neither
  // does $FFFFFFFF.
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<Settings> ParseSettings(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < kSettingsLineCount) return std::nullopt;
  const auto left = ParseSettingsInteger(lines[0]);
  const auto top = ParseSettingsInteger(lines[1]);
  const auto width = ParseSettingsInteger(lines[2]);
  const auto page = ParseSettingsInteger(lines[3]);
  if (!left || !top || !width || !page) return std::nullopt;
  // The lines are views into the text, so the transport is copied into its own string.
  return Settings{*left, *top, *width, *page, std::string(TrimTrailingControls(lines[4]))};
}

std::optional<Settings> ReadSettingsFile(const std::string& path, FileOperations& files) {
  const int descriptor = files.openForReading(path.c_str());
  if (descriptor < 0) return std::nullopt;
  // Only the text up to a NUL or the end of line 5 matters, so a file that
  // never ends (a device, say) is not read to its end.
  std::string text;
  std::array<char, kReadChunk> chunk{};
  TextEndWatch watch;
  bool failed = false;
  while (!watch.enough()) {
    const std::int64_t count = files.read(descriptor, chunk.data(), chunk.size());
    // A read error discards even text already received, while a count of zero is the normal end.
    if (count < 0) failed = true;
    if (count <= 0) break;
    const std::string_view received(chunk.data(), static_cast<std::size_t>(count));
    watch.take(received);
    text += received;
  }
  files.close(descriptor);
  if (failed) return std::nullopt;
  return ParseSettings(text);
}

std::string FormatSettings(const Settings& settings) {
  std::string text;
  for (const std::int32_t value : {settings.left, settings.top, settings.width, settings.page}) {
    text += DecimalText(value);
    text += "\r\n";
  }
  // The final CR LF matters when the transport is empty: without it the text would hold four lines
  // and ParseSettings would refuse it.
  text += settings.transport;
  text += "\r\n";
  return text;
}

SaveResult WriteSettingsFile(const std::string& path, const Settings& settings, FileOperations& files) {
  const std::string temporary = path + kTemporarySuffix;
  int descriptor = files.create(temporary.c_str());
  if (descriptor < 0) descriptor = files.create(temporary.c_str());
  if (descriptor < 0) return {SaveOutcome::NotCreated, {}};

  const bool written = WriteAll(files, descriptor, FormatSettings(settings));
  if (!written) {
    files.close(descriptor);
    files.remove(temporary.c_str());
    return {SaveOutcome::NotWritten, {}};
  }

  int error = 0;
  // Flushed before the rename, so the final name does not come to stand for data still unwritten.
  // The first error is kept, the descriptor is closed even after a failed sync, and the rename
  // runs only if both succeeded.
  if (files.sync(descriptor) != 0) error = errno;
  if (files.close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && files.rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    files.remove(temporary.c_str());
    return {SaveOutcome::NotCommitted, "Could not save " + path + ": " + SystemErrorText(error)};
  }
  return {SaveOutcome::Saved, {}};
}

}  // namespace mfi
