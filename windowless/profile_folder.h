#pragma once
// The display's own browser profile: the browser it starts keeps its
// settings, cache and session there, apart from the user's everyday browser,
// so the display's window never joins a browser already open.

#include <functional>
#include <optional>
#include <string>

#include "windowless/browser_kind.h"

namespace mfi {

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Windows: %LOCALAPPDATA%\Zelvar MFI\browser. Elsewhere
// $XDG_CACHE_HOME/zelvar-mfi/browser, or ~/.cache/zelvar-mfi/browser.
// Nothing when the environment names no such folder.
std::optional<std::string> BrowserProfileFolder(BrowserSystem system, const EnvironmentLookup& environment);

// Creates the folder and those above it when missing; why it could not, naming it.
std::optional<std::string> CreateFolder(const std::string& path);

}  // namespace mfi
