#pragma once
// Where the browser's program is: on Windows in the folders its installer
// uses and in the registry's App Paths, elsewhere on PATH. What the system
// is asked goes through lookups a test can give a made-up computer.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "windowless/browser_kind.h"

namespace mfi {

struct BrowserLookups {
  // An environment variable's value, nothing when it is not set.
  std::function<std::optional<std::string>(const std::string& name)> environment;
  // Whether the path is a program that can be started (a file, and on
  // POSIX one this user may run).
  std::function<bool(const std::string& path)> isProgram;
  // Windows: the program's path registered under App Paths for a program
  // file name, such as "msedge.exe"; nothing when none is.
  std::function<std::optional<std::string>(const std::string& programFile)> registeredProgram;
};

// The lookups of the computer the display runs on.
BrowserLookups SystemLookups();

struct BrowserNotFound {
  // Names where the browser was looked for, for the user.
  std::string message;
};

// The browser's program, or where it was looked for in vain.
std::variant<std::string, BrowserNotFound> FindBrowser(BrowserKind kind, BrowserSystem system,
                                                       const BrowserLookups& lookups);

}  // namespace mfi
