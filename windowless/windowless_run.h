#pragma once
// A run of the display without a window of its own: the mfi built without
// Qt, and the window's build with --headless. It serves the page and its
// stream to browsers, opens the page in one when asked (by default on
// Windows), shows each frame's drawing list to them, and ends on Ctrl+C or
// the system's request with status 0, the settings file left as it was read.

#include "app/command_line.h"

namespace mfi {

// The port browsers find the page on when --web does not say.
inline constexpr std::uint16_t kDefaultWebPort = 20082;

// The program's exit status.
int RunWindowless(const CommandLine& line);

}  // namespace mfi
