#include "app/brightness_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include "app/brightness.h"

namespace mfi {
namespace {

constexpr char kBrightnessSuffix[] = ".brightness";
constexpr char kTemporarySuffix[] = ".new";
// More than any brightness line needs: a longer file is not one.
constexpr std::size_t kLongestFile = 16;

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

std::optional<int> PercentIn(std::string_view text) {
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n') || text.ends_with('\r')) {
    text.remove_suffix(1);
  }
  int percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (percent < kDimmestPercent || percent > kBrightestPercent) return std::nullopt;
  return percent;
}

}  // namespace

std::string BrightnessFilePath(const std::string& settingsPath) { return settingsPath + kBrightnessSuffix; }

BrightnessReading ReadBrightnessFile(const std::string& path, FileOperations& files) {
  if (files.isOtherThanAFile(path.c_str())) return {std::nullopt, "brightness file " + path + " is not a file"};
  const int descriptor = files.openForReading(path.c_str());
  if (descriptor < 0) {
    if (errno == ENOENT) return {};
    return {std::nullopt, "brightness file " + path + " cannot be opened: " + SystemErrorText(errno)};
  }
  std::array<char, kLongestFile + 1> buffer{};
  std::size_t size = 0;
  int readError = 0;
  while (size < buffer.size()) {
    const std::int64_t count = files.read(descriptor, buffer.data() + size, buffer.size() - size);
    if (count < 0) readError = errno;
    if (count <= 0) break;
    size += static_cast<std::size_t>(count);
  }
  files.close(descriptor);
  if (readError != 0) {
    return {std::nullopt, "brightness file " + path + " cannot be read: " + SystemErrorText(readError)};
  }
  const std::optional<int> percent = size <= kLongestFile ? PercentIn({buffer.data(), size}) : std::nullopt;
  if (!percent) return {std::nullopt, "brightness file " + path + " does not hold a whole percentage from 10 to 100"};
  return {percent, {}};
}

std::optional<std::string> WriteBrightnessFile(const std::string& path, int percent, FileOperations& files) {
  const auto failed = [&path](int error) { return "Could not save " + path + ": " + SystemErrorText(error); };
  if (files.isOtherThanAFile(path.c_str())) return "Could not save " + path + ": it is not a file";
  std::array<char, kLongestFile> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size() - 2, percent);
  if (error != std::errc{}) return failed(EINVAL);
  std::size_t size = static_cast<std::size_t>(end - text.data());
  text[size++] = '\r';
  text[size++] = '\n';

  const std::string temporary = path + kTemporarySuffix;
  const int descriptor = files.create(temporary.c_str());
  if (descriptor < 0) return failed(errno);
  errno = 0;
  // A short write of these few bytes, or none without an error, is a full disk.
  const bool written = files.write(descriptor, text.data(), size) == static_cast<std::int64_t>(size);
  int saveError = written ? 0 : (errno != 0 ? errno : ENOSPC);
  if (saveError == 0 && files.sync(descriptor) != 0) saveError = errno;
  if (files.close(descriptor) != 0 && saveError == 0) saveError = errno;
  if (saveError == 0 && files.rename(temporary.c_str(), path.c_str()) != 0) saveError = errno;
  if (saveError == 0) return std::nullopt;
  files.remove(temporary.c_str());
  return failed(saveError);
}

}  // namespace mfi
