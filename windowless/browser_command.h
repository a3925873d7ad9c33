#pragma once
// The command line that opens the display's page as a browser window of its
// own: an app window (no tabs, no address bar) where the settings file
// places the display, or a kiosk window filling a monitor. Everything in it
// comes from the settings file, the command line and the display's own
// server address; nothing a sender or a browser sent ever reaches it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "windowless/browser_kind.h"
#include "windowless/monitor_area.h"

namespace mfi {

// The settings file's place: the window's outer left, top and width.
struct BrowserWindowPlace {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t outerWidth = 0;
};

// A kiosk window: on monitor `monitor` (1 for the first of the computer's
// monitors), or nothing for the primary one.
struct BrowserFullScreen {
  std::optional<int> monitor;
};

struct BrowserWindowRequest {
  BrowserKind kind = BrowserKind::Edge;
  // The browser's program, as found.
  std::string program;
  // The page, "http://" or "https://" and the server's own address.
  std::string pageUrl;
  // Nothing when the settings fell back: the fallback width, centred on the
  // primary monitor, as the display's own window is.
  std::optional<BrowserWindowPlace> place;
  // Nothing for a window at `place`.
  std::optional<BrowserFullScreen> fullScreen;
  // The browser profile of the display alone, so that its window does not
  // join a browser already open.
  std::string userDataFolder;
  // The computer's monitors, the primary one first; empty when unknown.
  std::vector<MonitorArea> monitors;
};

// Why the command line cannot be built, in words for the user (without the
// program's name before them): a monitor that is not there, or a page
// address that is not one.
struct BrowserCommandRefusal {
  std::string message;

  bool operator==(const BrowserCommandRefusal&) const = default;
};

// The window's outer height follows its outer width as the display's own
// window does, at 1.6 to 1, with the browser's title bar above the page.
//
// The app window's title bar, which Edge and Chrome draw above the page and
// count in --window-size, at 100 % scaling. A title bar of another height
// only adds thin bars beside the picture: the page keeps its proportions.
inline constexpr int kBrowserTitleBarHeight = 32;
// A window narrower than this shows nothing useful; the display's own
// window is held to the same width.
inline constexpr int kNarrowestBrowserWindow = 160;
// With no monitors known, the widest window asked for: wider than any
// monitor yet, and far from overflowing anything.
inline constexpr int kWidestBrowserWindow = 16384;

// Why a kiosk window cannot fill the monitor asked for (one the computer
// does not have, or any numbered one where the monitors are not known);
// nothing when it can.
std::optional<BrowserCommandRefusal> FullScreenRefusal(const BrowserFullScreen& fullScreen,
                                                       const std::vector<MonitorArea>& monitors);

// The argument vector, the browser's program first.
std::variant<std::vector<std::string>, BrowserCommandRefusal> BrowserCommandLine(const BrowserWindowRequest& request);

}  // namespace mfi
