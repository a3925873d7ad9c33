/*
 * Chooses the folder for the browser profile from environment variables and creates it on disk.
 * The two steps are separate: BrowserProfileFolder only builds a path from the lookup it is given,
 * and CreateFolder alone touches the file system.
 */
#include "windowless/profile_folder.h"

#include <filesystem>
#include <system_error>

#include "windowless/absolute_path.h"

namespace mfi {

namespace {

constexpr const char* kWindowsProfile = "\\Zelvar MFI\\browser";
constexpr const char* kPosixProfile = "/zelvar-mfi/browser";
constexpr const char* kPosixCache = "/.cache";

// The variable's value when it names a folder from the root.
std::optional<std::string> AbsoluteFolder(BrowserSystem system, const EnvironmentLookup& environment,
                                          const std::string& variable) {
  std::optional<std::string> folder = environment(variable);
  if (!folder || !IsAbsolutePath(system, *folder)) return std::nullopt;
  // Trailing separators go because the suffixes below begin with one: "C:\Users\" becomes
  // "C:\Users". The size check keeps a lone "/" from becoming empty.
  while (folder->size() > 1 &&
         (folder->ends_with('/') || (system == BrowserSystem::Windows && folder->ends_with('\\')))) {
    folder->pop_back();
  }
  return folder;
}

}  // namespace

std::optional<std::string> BrowserProfileFolder(BrowserSystem system, const EnvironmentLookup& environment) {
  if (system == BrowserSystem::Windows) {
    const std::optional<std::string> local = AbsoluteFolder(system, environment, "LOCALAPPDATA");
    if (!local) return std::nullopt;
    return *local + kWindowsProfile;
  }
  // A cache variable that is unset or relative is passed over in favour of HOME.
  if (const std::optional<std::string> cache = AbsoluteFolder(system, environment, "XDG_CACHE_HOME")) {
    return *cache + kPosixProfile;
  }
  const std::optional<std::string> home = AbsoluteFolder(system, environment, "HOME");
  if (!home) return std::nullopt;
  // A home of "/" is dropped here, giving "/.cache/zelvar-mfi/browser" rather than a path with two
  // leading slashes.
  return (*home == "/" ? "" : *home) + kPosixCache + kPosixProfile;
}

std::optional<std::string> CreateFolder(const std::string& path) {
  // The path is UTF-8 on every system; Windows needs to be told.
  const std::filesystem::path folder(std::u8string(path.begin(), path.end()));
  std::error_code error;
  // The return value is not used: it is false for a folder that already exists, which is no
  // failure. Only the error code tells.
  std::filesystem::create_directories(folder, error);
  if (error) return "the browser's folder " + path + " cannot be created: " + error.message();
  if (!std::filesystem::is_directory(folder, error)) return "the browser's folder " + path + " is not a folder";
  return std::nullopt;
}

}  // namespace mfi
