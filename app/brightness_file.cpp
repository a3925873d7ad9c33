/*
 * Keeps the brightness percentage in a small file beside the settings file. Reading turns each
 * outcome into a percentage, a problem to report, or neither when the file is missing. Writing
 * uses the line form that PercentIn takes back, so a saved value from 10 to 100 survives the round
 * trip.
 */
#include "app/brightness_file.h"

#include <string>
#include <string_view>
#include <system_error>

#include "app/brightness.h"
#include "app/plain_file_text.h"
#include "app/settings_file.h"
#include "telemetry/number_text.h"

namespace mfi {
namespace {

constexpr char kBrightnessSuffix[] = ".brightness";
// More than any brightness line needs: a longer file is not one.
constexpr std::size_t kLongestFile = 16;

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

std::optional<int> PercentIn(std::string_view text) {
  // The pair is tested first: the single-character branch would take only the "\n" and leave a
  // "\r" behind the digits.
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n') || text.ends_with('\r')) {
    text.remove_suffix(1);
  }
  const std::optional<int> percent = NumberFromText<int>(text);
  // A number outside the range is refused, not held to the nearest bound: 5 gives nothing, not 10.
  if (!percent || *percent < kDimmestPercent || *percent > kBrightestPercent) return std::nullopt;
  return percent;
}

}  // namespace

std::string BrightnessFilePath(const std::string& settingsPath) { return settingsPath + kBrightnessSuffix; }

BrightnessReading ReadBrightnessFile(const std::string& path, FileOperations& files) {
  std::size_t size = 0;
  const PlainFileText file = ReadPlainFileText(path, files, [&](std::string_view received) {
    size += received.size();
    return size > kLongestFile;
  });
  switch (file.outcome) {
    case PlainFileText::Outcome::Missing: return {};
    case PlainFileText::Outcome::CannotOpen:
      return {std::nullopt, "brightness file " + path + " cannot be opened: " + SystemErrorText(file.error)};
    case PlainFileText::Outcome::NotAFile: return {std::nullopt, "brightness file " + path + " is not a file"};
    case PlainFileText::Outcome::CannotRead:
      return {std::nullopt, "brightness file " + path + " cannot be read: " + SystemErrorText(file.error)};
    case PlainFileText::Outcome::Read: break;
  }
  // An over-long text is refused by its size before any parsing.
  const std::optional<int> percent = file.text.size() <= kLongestFile ? PercentIn(file.text) : std::nullopt;
  if (!percent) return {std::nullopt, "brightness file " + path + " does not hold a whole percentage from 10 to 100"};
  return {percent, {}};
}

std::optional<std::string> WriteBrightnessFile(const std::string& path, int percent, FileOperations& files) {
  // The percentage is written unchecked, so callers keep it within 10 to 100.
  const SaveResult result = WriteWholeFile(path, std::to_string(percent) + "\r\n", files);
  if (result.outcome == SaveOutcome::Saved) return std::nullopt;
  return result.error;
}

}  // namespace mfi
