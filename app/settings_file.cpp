/*
 * Parses the five-line settings text, formats it again and replaces files on disk as a whole.
 * Reading goes from ReadPlainFileText, stopped early by TextEndWatch, to ParseSettings, which
 * gives either the settings or the first damaged line with a reason. Writing resolves symbolic
 * links, fills and syncs a temporary file beside the target, moves the old file aside if asked,
 * and renames the temporary file over the target last. Failed file operations leave their reason
 * in errno, which has to be copied before a cleanup call can change it.
 */
#include "app/settings_file.h"

#include "app/plain_file_text.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <charconv>
#include <filesystem>
#include <limits>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace mfi {
namespace {

constexpr char kTemporaryInfix[] = ".new-";
constexpr char kDamagedSuffix[] = ".bad";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// As many as the system itself follows before it gives up.
constexpr int kMostLinksFollowed = 40;
constexpr int kCreateAttempts = 2;
constexpr unsigned char kLastTrimmedCode = 32;

// Splits the text into lines the way a text list does: CR LF, LF and CR each
// end a line, and a break at the very end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Follows the text as it is read, to stop reading once nothing more can matter:
// after a NUL, a line too long for a setting, or once line 5 is complete.
class TextEndWatch {
 public:
  // State is kept between chunks, so a CR LF pair split over two of them is still one break: the
  // CR counts at once and previous_ makes the LF after it count for nothing.
  void take(std::string_view chunk) {
    for (const char c : chunk) {
      if (c == '\0') ended_ = true;
      if (c == '\r' || (c == '\n' && previous_ != '\r')) ++lineBreaks_;
      lineLength_ = c == '\r' || c == '\n' ? 0 : lineLength_ + 1;
      // Stops only one byte past the limit, because ParseSettings calls a line too long when its
      // size exceeds the limit, not when it equals it.
      if (lineLength_ > kLongestSettingsLine) ended_ = true;
      previous_ = c;
    }
  }
  bool enough() const { return ended_ || lineBreaks_ >= kSettingsLineCount; }

 private:
  bool ended_ = false;
  int lineBreaks_ = 0;
  std::size_t lineLength_ = 0;
  char previous_ = '\0';
};

// The comparison is made as unsigned char: bytes from 0x80 up, as in UTF-8 text, would be negative
// in a signed char and be trimmed too.
std::string_view TrimTrailingControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= kLastTrimmedCode) text.remove_suffix(1);
  return text;
}

std::string DecimalText(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
  // its error needs no test.
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// A write may take only part of the data, so the rest is offered again. A count of 0 is a failure
// as well, or the loop might never end; empty data succeeds without a write.
bool WriteAll(FileOperations& files, int descriptor, std::string_view data) {
  while (!data.empty()) {
    const std::int64_t written = files.write(descriptor, data.data(), data.size());
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

std::string HexadecimalText(std::uint64_t value) {
  // Sixteen digits are exactly what the largest 64-bit value needs. Leading zeros are not written,
  // so names differ in length.
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16);
  return std::string(buffer.data(), result.ptr);
}

// A name beside `path` that nobody can guess beforehand, so that nothing can
// be laid in wait under it.
std::string TemporaryPathBeside(const std::string& path) {
  std::random_device random;
  // Two draws fill the upper and lower 32 bits. The first is widened before the shift, since
  // shifting a 32-bit value by 32 is undefined.
  const std::uint64_t unguessable = (std::uint64_t{random()} << 32) ^ random();
  return path + kTemporaryInfix + HexadecimalText(unguessable);
}

// Number 0 adds the suffix alone: a saved path "a" gives "a.bad", then "a.bad.1", "a.bad.2" and so
// on.
std::string DamagedFileCandidate(const std::string& savedPath, int number) {
  return savedPath + kDamagedSuffix + (number == 0 ? "" : "." + DecimalText(number));
}

bool NameIsTaken(const std::string& path) {
  std::error_code error;
  // symlink_status looks at the name itself, so a link whose target is gone still counts as taken.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

struct IntegerText {
  std::optional<std::int32_t> value;
  // The digits are sound, but too many for 32 bits.
  bool outOfRange = false;
};

// Takes leading spaces, one optional sign, then decimal digits, or hexadecimal ones after $ or 0x:
// " -$10" gives -16. Nothing may follow the digits, not even a space.
IntegerText ReadInteger(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  bool negative = false;
  if (line[i] == '+' || line[i] == '-') {
    negative = line[i] == '-';
    ++i;
  }
  int base = 10;
  // After a lone sign, i equals the line's size. substr allows that position and gives an empty
  // view, so the line is refused below for want of digits.
  if (line.substr(i, 1) == "$") {
    base = 16;
    i += 1;
  } else if (line.substr(i, 2) == "0x") {
    base = 16;
    i += 2;
  }
  const std::string_view digits = line.substr(i);
  if (digits.empty()) return {};
  std::uint64_t magnitude = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // from_chars stops at the first character that is no digit, but passes over all the digits even
  // when they overflow. So 99999999999999999999 goes on to the range error, while the same digits
  // followed by x are simply not a number.
  if (result.ptr != digits.data() + digits.size()) return {};
  if (result.ec == std::errc::result_out_of_range) return {std::nullopt, true};
  if (result.ec != std::errc{}) return {};
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  // The negative side reaches one further: 2147483648 is accepted with a minus and out of range
  // without. Hexadecimal follows the same rule, so $FFFFFFFF is out of range and not -1. The sign
  // is applied in 64 bits, where that magnitude still fits.
  if (magnitude > kMax + (negative ? 1 : 0)) return {std::nullopt, true};
  const auto value = static_cast<std::int64_t>(magnitude);
  return {static_cast<std::int32_t>(negative ? -value : value)};
}

}  // namespace

std::string QuotedSettingsText(std::string_view line) {
  constexpr std::size_t kLongestShown = 40;
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : line.substr(0, kLongestShown)) {
    const auto code = static_cast<unsigned char>(c);
    // Quotes and backslashes are escaped along with everything outside printable ASCII, so the
    // shown text stays on one line and reads unambiguously; a tab becomes \x09.
    if (code < 0x20 || code > 0x7E || c == '"' || c == '\\') {
      quoted += "\\x";
      quoted += kHex[code >> 4];
      quoted += kHex[code & 0xF];
    } else {
      quoted += c;
    }
  }
  quoted += line.size() > kLongestShown ? "\"..." : "\"";
  return quoted;
}

namespace {

std::string WhyNotAnInteger(std::string_view line, const IntegerText& read) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return "empty, where a whole number is needed";
  if (read.outOfRange) return QuotedSettingsText(line) + " is out of range for a 32-bit whole number";
  const std::string_view trimmed = TrimTrailingControls(line);
  // Reading the trimmed text again tells the two faults apart: "12" with a tab after it has a
  // sound number in front, while "12x" with the same tab has not.
  if (trimmed.size() < line.size() && ReadInteger(trimmed).value) {
    return QuotedSettingsText(line) + " has a blank or a control character after the number";
  }
  return QuotedSettingsText(line) + " is not a whole number";
}

}  // namespace

std::optional<std::int32_t> ParseSettingsInteger(std::string_view line) { return ReadInteger(line).value; }

std::variant<Settings, SettingsDamage> ParseSettings(std::string_view text) {
  // A mark left in place would make the first line fail as a number.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // The position is kept after the cut, so that the message for a missing line can blame the NUL
  // rather than a short file. Without a NUL, npos keeps the whole text.
  const std::size_t nul = text.find('\0');
  text = text.substr(0, nul);
  const std::vector<std::string_view> lines = SplitLines(text);
  // The first line at fault is named, in the file's order.
  const auto ended = [&](std::size_t index) {
    const int line = static_cast<int>(index) + 1;
    if (nul != std::string_view::npos) return SettingsDamage{line, "a NUL character ends the text before this line"};
    if (lines.empty()) return SettingsDamage{line, "the file is empty"};
    return SettingsDamage{line, "the file ends before this line; five lines are needed"};
  };
  const auto tooLong = [&](std::size_t index) {
    return SettingsDamage{static_cast<int>(index) + 1, "longer than the " + DecimalText(static_cast<std::int32_t>(kLongestSettingsLine)) +
                                                           " bytes a settings line may hold"};
  };
  std::array<std::int32_t, kSettingsLineCount - 1> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i >= lines.size()) return ended(i);
    if (lines[i].size() > kLongestSettingsLine) return tooLong(i);
    const IntegerText read = ReadInteger(lines[i]);
    if (!read.value) return SettingsDamage{static_cast<int>(i) + 1, WhyNotAnInteger(lines[i], read)};
    values[i] = *read.value;
  }
  if (lines.size() < kSettingsLineCount) return ended(kSettingsLineCount - 1);
  if (lines[kSettingsLineCount - 1].size() > kLongestSettingsLine) return tooLong(kSettingsLineCount - 1);
  return Settings{values[0], values[1], values[2], values[3], std::string(TrimTrailingControls(lines[4]))};
}

// Gives the file the links lead to, so that a save replaces the target and leaves the link. A name
// that does not exist is no link and comes back as it is. Forty links are followed; a longer chain
// or a loop gives nothing.
std::optional<std::string> SavedFilePath(const std::string& path) {
  std::filesystem::path file(path);
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) return file.string();
    const std::filesystem::path target = std::filesystem::read_symlink(file, error);
    if (error) return file.string();
    // A relative target counts from the link's own directory: "a/link" pointing to "b/file" leads
    // to "a/b/file".
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return std::nullopt;
}

// Only a forecast, nothing is reserved: MoveDamagedFileAside walks the same names again, and may
// end at a later one if this one is taken by then.
std::optional<std::string> DamagedFilePath(const std::string& path) {
  const std::optional<std::string> saved = SavedFilePath(path);
  if (!saved) return std::nullopt;
  for (int number = 0; number < kMostKeptDamagedFiles; ++number) {
    std::string candidate = DamagedFileCandidate(*saved, number);
    if (!NameIsTaken(candidate)) return candidate;
  }
  return std::nullopt;
}

SettingsReading ReadSettingsFile(const std::string& path, FileOperations& files) {
  // Only the text up to a NUL, a line too long or the end of line 5 matters.
  TextEndWatch watch;
  const PlainFileText file = ReadPlainFileText(path, files, [&](std::string_view received) {
    watch.take(received);
    return watch.enough();
  });
  switch (file.outcome) {
    // A missing file is no error: it gives neither settings nor a message.
    case PlainFileText::Outcome::Missing: return {};
    case PlainFileText::Outcome::CannotOpen:
      return {std::nullopt, "settings file " + path + " cannot be opened: " + SystemErrorText(file.error)};
    case PlainFileText::Outcome::NotAFile:
      return {std::nullopt, "settings file " + path + " cannot be read: it is not a file"};
    case PlainFileText::Outcome::CannotRead:
      return {std::nullopt, "settings file " + path + " cannot be read: " + SystemErrorText(file.error)};
    case PlainFileText::Outcome::Read: break;
  }
  const std::string& text = file.text;
  std::variant<Settings, SettingsDamage> parsed = ParseSettings(text);
  if (auto* settings = std::get_if<Settings>(&parsed)) return {std::move(*settings), {}};
  const SettingsDamage& damage = std::get<SettingsDamage>(parsed);
  // The closing true is set only here, for a file that was read but whose content is damaged.
  return {std::nullopt, "settings file " + path + ", line " + DecimalText(damage.line) + ": " + damage.reason, true};
}

std::string FormatSettings(const Settings& settings) {
  std::string text;
  // The order is the one ParseSettings reads back by position.
  for (const std::int32_t value : {settings.left, settings.top, settings.width, settings.page}) {
    text += DecimalText(value);
    text += "\r\n";
  }
  text += settings.transport;
  text += "\r\n";
  return text;
}

namespace {

struct KeptFile {
  std::string path;  // empty when there was nothing to keep
  int error = 0;
};

// Moves the old file to the first free name for a damaged file, never over
// an older one.
KeptFile MoveDamagedFileAside(const std::string& savedPath, FileOperations& files) {
  for (int number = 0; number < kMostKeptDamagedFiles; ++number) {
    std::string candidate = DamagedFileCandidate(savedPath, number);
    // The name is not checked first: a taken one shows as EEXIST from the move itself, and only
    // that error leads to the next number.
    if (files.moveAside(savedPath.c_str(), candidate.c_str()) == 0) return {std::move(candidate)};
    if (errno == ENOENT) return {};  // gone meanwhile: nothing to keep
    if (errno != EEXIST) return {std::move(candidate), errno};
  }
  return {DamagedFileCandidate(savedPath, kMostKeptDamagedFiles - 1), EEXIST};
}

}  // namespace

SaveResult WriteSettingsFile(const std::string& path, const Settings& settings, FileOperations& files, bool keepOld) {
  return WriteWholeFile(path, FormatSettings(settings), files, keepOld);
}

SaveResult WriteWholeFile(const std::string& path, std::string_view text, FileOperations& files, bool keepOld) {
  // The error is passed by value, so errno is read at the call, before building the message can
  // change it.
  const auto failed = [&path](SaveOutcome outcome, int error) {
    return SaveResult{outcome, "Could not save " + path + ": " + SystemErrorText(error), {}};
  };
  const std::optional<std::string> saved = SavedFilePath(path);
  if (!saved) return failed(SaveOutcome::NotCommitted, ELOOP);
  // Moved over, a device or a pipe named as the settings file would be
  // replaced by a file (and kept aside as a damaged one first); like a
  // directory, it cannot take the saved file's place.
  if (files.isOtherThanAFile(saved->c_str())) {
    return SaveResult{SaveOutcome::NotCommitted, "Could not save " + path + ": it is not a file", {}};
  }
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < kCreateAttempts && descriptor < 0; ++attempt) {
    // Being in the target's directory keeps the later rename within one directory. Each attempt
    // draws a new name.
    temporary = TemporaryPathBeside(*saved);
    descriptor = files.createNew(temporary.c_str());
  }
  if (descriptor < 0) return failed(SaveOutcome::NotCreated, errno);

  // Cleared so that a write returning 0 without setting errno is not reported with the error of an
  // earlier call.
  errno = 0;
  if (!WriteAll(files, descriptor, text)) {
    // A write that took nothing without an error is a full disk, too.
    const int error = errno != 0 ? errno : ENOSPC;
    files.close(descriptor);
    files.remove(temporary.c_str());
    return failed(SaveOutcome::NotWritten, error);
  }

  int error = 0;
  // The data is synced before the rename, or a crash could leave the settings name on an
  // incomplete file. The descriptor is closed even after a failed sync, and the first error is the
  // one reported.
  if (files.sync(descriptor) != 0) error = errno;
  if (files.close(descriptor) != 0 && error == 0) error = errno;
  KeptFile kept;
  // The old file is touched only once the new one is complete and closed. If it cannot be moved,
  // the temporary file is removed and the save is given up.
  if (error == 0 && keepOld) {
    kept = MoveDamagedFileAside(*saved, files);
    if (kept.error != 0) {
      files.remove(temporary.c_str());
      return {SaveOutcome::NotCommitted,
              "Could not keep " + path + " as " + kept.path + ": " + SystemErrorText(kept.error), {}};
    }
  }
  if (error == 0 && files.rename(temporary.c_str(), saved->c_str()) != 0) error = errno;
  if (error != 0) {
    files.remove(temporary.c_str());
    return failed(SaveOutcome::NotCommitted, error);
  }
  // The kept path is empty when keepOld was not asked for or the old file was already gone.
  return {SaveOutcome::Saved, {}, kept.path};
}

}  // namespace mfi
