#pragma once
// Whether a path from the environment leads somewhere definite: one relative
// to nothing would lead wherever the display happens to be started.

#include <string_view>

#include "windowless/browser_kind.h"

namespace mfi {

// Windows: from a drive's root ("C:\") or a share ("\\server\"); POSIX: from "/".
constexpr bool IsAbsolutePath(BrowserSystem system, std::string_view path) {
  if (system == BrowserSystem::Posix) return path.starts_with('/');
  const bool fromDrive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  return fromDrive || path.starts_with("\\\\");
}

}  // namespace mfi
