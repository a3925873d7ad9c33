#pragma once
// The computer's monitors, as a full-screen browser window is placed on them.

#include <cstdint>
#include <vector>

namespace mfi {

// A monitor's rectangle on the desktop, in the pixels the browser's
// --window-position and --window-size take.
struct MonitorArea {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const MonitorArea&) const = default;
};

// The monitors, the primary one first. Empty where the system does not tell
// (everywhere but Windows: on Linux the window manager places the browser).
std::vector<MonitorArea> ComputerMonitors();

}  // namespace mfi
