/*
 * Answers the browser search from the Windows environment, file attributes and registry. Names and
 * paths are UTF-8 on the caller's side and are converted to wide text for each system call, and
 * results are converted back. Values of unknown length are read in two calls, first for the size
 * and then for the text.
 */
#include <windows.h>

#include "windowless/browser_location.h"
#include "platform/windows_text.h"

namespace mfi {

namespace {

constexpr const wchar_t* kAppPathsKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const std::wstring wideName = WideText(name);
  // This size counts the terminating null, while the second call's length does not. A length of
  // size or more means the value grew between the calls and did not fit; a variable set to nothing
  // gives length 0 and counts as unset.
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return Utf8Text(value);
}

bool IsProgramFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The App Paths key's default value, environment variables expanded.
std::optional<std::string> AppPath(HKEY root, const std::wstring& key) {
  DWORD bytes = 0;
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // One character more than reported: 22 bytes give room for 12 characters, the spare one staying
  // null. The byte count is then set again from the real buffer size.
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Cuts the text at its first null, so the padding does not end up in the path.
  value.resize(wcsnlen(value.c_str(), value.size()));
  // Some installers write the path in quotes.
  if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') value = value.substr(1, value.size() - 2);
  return Utf8Text(value);
}

// The user's own installation first, as Windows itself looks.
std::optional<std::string> RegisteredProgram(const std::string& programFile) {
  const std::wstring key = kAppPathsKey + WideText(programFile);
  if (std::optional<std::string> path = AppPath(HKEY_CURRENT_USER, key)) return path;
  // Read only when the user's own key yields no value.
  return AppPath(HKEY_LOCAL_MACHINE, key);
}

}  // namespace

BrowserLookups SystemLookups() { return {EnvironmentValue, IsProgramFile, RegisteredProgram}; }

}  // namespace mfi
