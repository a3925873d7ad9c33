#pragma once
// The settings file "config.txt": the window's outer left, top and width, the
// page and the transport, one a line. Read at start, written back on close.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/file_operations.h"

namespace mfi {

inline constexpr const char* kSettingsFileName = "config.txt";
inline constexpr int kSettingsLineCount = 5;
// Far more than any setting needs; a longer line is not a settings line, and
// no more of the file than five such lines is ever read.
inline constexpr std::size_t kLongestSettingsLine = 256;
// Damaged files kept beside the settings file at most: FILE.bad, then
// FILE.bad.1 and on, so that a newer damaged file never replaces an older one.
inline constexpr int kMostKeptDamagedFiles = 100;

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

// Why a text is not a settings file: the line at fault (1 to 5) and what is
// wrong with it, in words for the user.
struct SettingsDamage {
  int line = 0;
  std::string reason;

  bool operator==(const SettingsDamage&) const = default;
};

// The five settings of a file's text, or why the text is not a settings file
// (fewer than five lines, one of them too long, or one of lines 1 to 4 not an
// integer). A UTF-8 byte-order mark at the start is passed over; lines end
// with CR LF, LF or CR; a NUL ends the text; line 5 loses its trailing
// characters with codes 0 to 32.
std::variant<Settings, SettingsDamage> ParseSettings(std::string_view text);

// A line of the file as a terminal can show it, whatever bytes it holds: in
// quotes, bytes other than printable ASCII as \xHH, and cut when long.
std::string QuotedSettingsText(std::string_view line);

// The file that saving `path` replaces: the one it leads to through symbolic
// links, so that a link keeps leading there. Nothing when the links go round.
std::optional<std::string> SavedFilePath(const std::string& path);

// Where a damaged settings file would be kept now when the fallback is saved
// over it: beside the file saved, as FILE.bad, or FILE.bad.1 and on when
// older ones are kept there. Nothing when none of those names is free.
std::optional<std::string> DamagedFilePath(const std::string& path);

struct SettingsReading {
  // Nothing when the settings fall back.
  std::optional<Settings> settings;
  // Why they fall back, naming the file, for the user; empty when the file
  // is missing, which is a first start and nothing to tell.
  std::string problem;
  // The file holds text that is not a settings file: the user's edits, kept
  // when the fallback is saved over them.
  bool damaged = false;
};

// Reads and parses the file; only a plain file is read, never more of it
// than five lines can take.
SettingsReading ReadSettingsFile(const std::string& path, FileOperations& files);

// The five lines as written back, each ending with CR LF.
std::string FormatSettings(const Settings& settings);

// When the save fails, `error` says why, naming the file.
enum class SaveOutcome {
  Saved,
  NotCreated,    // the file could not be created, twice
  NotWritten,    // a line could not be written
  NotCommitted,  // its last data could not be written out, or it could not take the old file's place
};

struct SaveResult {
  SaveOutcome outcome;
  std::string error;
  // Where the old file was kept, when it was asked to be.
  std::string keptAs;
};

// Writes the settings into a new file of a name of its own beside the file
// saved (see SavedFilePath) and moves them over it only once every line is
// written and flushed, so that a failure leaves the old file whole. With
// `keepOld`, the old file is first moved aside (see DamagedFilePath) instead
// of being lost.
SaveResult WriteSettingsFile(const std::string& path, const Settings& settings, FileOperations& files,
                             bool keepOld = false);

// Saves `text` as the whole of the file at `path` the same way: the files
// kept beside the settings file are saved as safely as it is.
SaveResult WriteWholeFile(const std::string& path, std::string_view text, FileOperations& files, bool keepOld = false);

}  // namespace mfi
