/*
 * Builds the path of the settings file from environment variables and creates its folder first, so
 * that the caller gets nothing rather than a path into a folder that is not there.
 */
#include "app/user_settings_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/settings_file.h"

namespace mfi {
namespace {

// An environment variable's value, when set to an absolute path.
std::optional<std::filesystem::path> AbsolutePathIn(const char* name) {
  const char* value = std::getenv(name);
  // Unset, empty and relative values end alike: XDG_CONFIG_HOME=conf leads on to HOME just as no
  // value does.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> UserSettingsFolder() {
#ifdef _WIN32
  const std::optional<std::filesystem::path> appData = AbsolutePathIn("APPDATA");
  if (!appData) return std::nullopt;
  return *appData / "Zelvar MFI";
#else
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (const std::optional<std::filesystem::path> config = AbsolutePathIn("XDG_CONFIG_HOME")) return *config / "zelvar-mfi";
  const std::optional<std::filesystem::path> home = AbsolutePathIn("HOME");
  if (!home) return std::nullopt;
  return *home / ".config" / "zelvar-mfi";
#endif
}

}  // namespace

std::optional<std::string> UserSettingsPath() {
  const std::optional<std::filesystem::path> folder = UserSettingsFolder();
  if (!folder) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  // A folder that exists already is no error, so the result of create_directories is not looked
  // at; this test makes sure that a directory stands there.
  if (error || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
  return (*folder / kSettingsFileName).string();
}

}  // namespace mfi
