#pragma once
// The settings file "config.txt": the window's outer left, top and width, the
// page and the transport, one a line. Read at start, written back on close.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/file_operations.h"

namespace mfi {

inline constexpr const char* kSettingsFileName = "config.txt";
inline constexpr int kSettingsLineCount = 5;

// The window's size when the file cannot be used; it is then centred on the screen.
inline constexpr int kFallbackWidth = 1024;
inline constexpr int kFallbackHeight = 600;

struct Settings {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t page = 0;
  std::string transport;

  bool operator==(const Settings&) const = default;
};

// A 32-bit integer line: optional leading blanks, an optional sign, then
// decimal digits or "$" / "0x" and hexadecimal digits, and nothing after them.
std::optional<std::int32_t> ParseSettingsInteger(std::string_view line);

// The five settings of a file's text, or nothing when the text is not a
// settings file (fewer than five lines, or one of lines 1 to 4 not an integer).
// Lines end with CR LF, LF or CR; a NUL ends the text; line 5 loses its
// trailing characters with codes 0 to 32.
std::optional<Settings> ParseSettings(std::string_view text);

// Reads and parses the file; nothing when it cannot be read or parsed.
std::optional<Settings> ReadSettingsFile(const std::string& path, FileOperations& files);

// The five lines as written back, each ending with CR LF.
std::string FormatSettings(const Settings& settings);

enum class SaveOutcome {
  Saved,
  NotCreated,    // the file could not be created, twice: nothing said
  NotWritten,    // a line could not be written: nothing said
  NotCommitted,  // its last data could not be written out: `error` says why
};

struct SaveResult {
  SaveOutcome outcome;
  std::string error;
};

// Writes the settings beside `path` and moves them over it only once every
// line is written and flushed, so that a failure leaves the old file whole.
SaveResult WriteSettingsFile(const std::string& path, const Settings& settings, FileOperations& files);

}  // namespace mfi
