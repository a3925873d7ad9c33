/*
 * Collects the desktop's monitors by letting Windows call AddMonitor for each one, with the result
 * vector passed through the callback's LPARAM.
 */
#include <windows.h>

#include "windowless/monitor_area.h"

namespace mfi {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
  auto& monitors = *reinterpret_cast<std::vector<MonitorArea>*>(found);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // Returning TRUE keeps the enumeration going, so a monitor that cannot be read is left out
  // without losing the others.
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& area = info.rcMonitor;
  const MonitorArea added{area.left, area.top, area.right - area.left, area.bottom - area.top};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    // Put in front whenever it turns up, as the enumeration promises no order.
    monitors.insert(monitors.begin(), added);
  } else {
    monitors.push_back(added);
  }
  return TRUE;
}

}  // namespace

std::vector<MonitorArea> ComputerMonitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

}  // namespace mfi
