#pragma once
// Opens the display's page for the user: finds the browser, gives it a
// profile of the display's own and starts it as an app window where the
// settings file places the display, or as a kiosk window on a monitor. The
// display never waits for it and keeps serving whatever becomes of it.

#include <optional>
#include <string>

#include "windowless/browser_command.h"
#include "windowless/browser_kind.h"

namespace mfi {

struct BrowserLaunch {
  BrowserKind kind = BrowserKind::Edge;
  // The page at the server's own address and port.
  std::string pageUrl;
  // The settings file's place; nothing when the settings fell back.
  std::optional<BrowserWindowPlace> place;
  // --fullscreen[=N]; nothing for a window.
  std::optional<BrowserFullScreen> fullScreen;
};

enum class BrowserLaunchOutcome {
  Started,
  // The command line asked for what cannot be: a usage error.
  Refused,
  // No browser, no profile folder, or the browser would not start; the
  // display goes on serving the page.
  NotStarted,
};

struct BrowserLaunchResult {
  BrowserLaunchOutcome outcome = BrowserLaunchOutcome::Started;
  // Why not, for the user, without the program's name before it.
  std::string message;
};

BrowserLaunchResult OpenPageInBrowser(const BrowserLaunch& launch);

}  // namespace mfi
