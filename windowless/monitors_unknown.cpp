#include "windowless/monitor_area.h"

namespace mfi {

// The window manager places the browser's window; X11 and Wayland would
// each need their own client library to be asked.
std::vector<MonitorArea> ComputerMonitors() { return {}; }

}  // namespace mfi
