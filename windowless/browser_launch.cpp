/*
 * Takes a launch request to a running browser in a fixed order: monitors, program, profile folder,
 * command line, start. Each result feeds a later step, and the first failure returns at once with
 * its own message, so no folder is created until the full-screen request has passed and a program
 * has been found. Refused answers a request that cannot be met as worded; NotStarted answers a
 * computer that lacks something or a start that failed.
 */
#include "windowless/browser_launch.h"

#include <variant>
#include <vector>

#include "windowless/browser_location.h"
#include "windowless/detached_process.h"
#include "windowless/monitor_area.h"
#include "windowless/profile_folder.h"

namespace mfi {

BrowserLaunchResult OpenPageInBrowser(const BrowserLaunch& launch) {
  const std::vector<MonitorArea> monitors = ComputerMonitors();
  // A monitor that is not there is the user's mistake, told before anything else.
  if (launch.fullScreen) {
    if (std::optional<BrowserCommandRefusal> refusal = FullScreenRefusal(*launch.fullScreen, monitors)) {
      return {BrowserLaunchOutcome::Refused, refusal->message};
    }
  }
  const BrowserLookups lookups = SystemLookups();
  const auto program = FindBrowser(launch.kind, kThisSystem, lookups);
  if (const auto* notFound = std::get_if<BrowserNotFound>(&program)) {
    return {BrowserLaunchOutcome::NotStarted, notFound->message};
  }
  const std::optional<std::string> profile = BrowserProfileFolder(kThisSystem, lookups.environment);
  if (!profile) {
    return {BrowserLaunchOutcome::NotStarted,
            kThisSystem == BrowserSystem::Windows
                ? "the browser's folder has no place: %LOCALAPPDATA% is not set to a folder"
                : "the browser's folder has no place: neither $XDG_CACHE_HOME nor $HOME is set to a folder"};
  }
  if (std::optional<std::string> problem = CreateFolder(*profile)) return {BrowserLaunchOutcome::NotStarted, *problem};
  // Built from the same monitor list the full-screen check used, so both judge a monitor number
  // against one reading of the desktop.
  const auto command = BrowserCommandLine({launch.kind, std::get<std::string>(program), launch.pageUrl, launch.place,
                                           launch.fullScreen, *profile, monitors});
  if (const auto* refusal = std::get_if<BrowserCommandRefusal>(&command)) {
    return {BrowserLaunchOutcome::Refused, refusal->message};
  }
  if (std::optional<std::string> problem = StartDetached(std::get<std::vector<std::string>>(command))) {
    return {BrowserLaunchOutcome::NotStarted, *problem};
  }
  // The default result is Started with an empty message.
  return {};
}

}  // namespace mfi
