#pragma once
// Opens the display's page in the browser the command line asks for, as an
// app window where the settings file places the display, or full screen.

#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/settings_file.h"

namespace mfi {

// Starts the browser on `url` and returns at once; a browser that cannot be
// found or started is told on stderr, and the page stays served for one
// started by hand. Refusals of the command line (a monitor that does not
// exist) are told the same way.
void OpenPageInBrowser(const CommandLine& line, const std::optional<Settings>& settings, const std::string& url);

}  // namespace mfi
