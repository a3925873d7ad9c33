#pragma once
// The settings file in the user's own configuration folder (--user-config).

#include <optional>
#include <string>

namespace mfi {

// $XDG_CONFIG_HOME/zelvar-mfi/config.txt (~/.config when it is unset, or
// relative), on Windows %APPDATA%\Zelvar MFI\config.txt. The folder is
// created; nothing when it cannot be, or when the system names no home.
std::optional<std::string> UserSettingsPath();

}  // namespace mfi
