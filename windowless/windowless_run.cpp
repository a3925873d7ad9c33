#include "windowless/windowless_run.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_pace.h"
#include "app/program_start.h"
#include "app/user_settings_path.h"
#include "platform/stop_request.h"
#include "platform/timer_resolution.h"
#include "web/browser_server.h"
#include "web/list_frame.h"
#include "windowless/browser_launch.h"
#include "windowless/served_page.h"
#include "windowless/windowless_display.h"

namespace mfi {
namespace {

// The telemetry stays on this computer unless --web or --listen says
// otherwise, as the page does (PageAddress).
std::optional<std::string> TelemetryAddress(const CommandLine& line) {
  if (line.listenAddress) return line.listenAddress;
  // Every interface, as in the window's build.
  if (line.web) return std::nullopt;
  return std::string(kLocalAddress);
}

std::optional<std::string> SettingsPath(const CommandLine& line) {
  if (!line.userConfig) return line.settingsPath;
  const std::optional<std::string> path = UserSettingsPath();
  if (!path) std::fputs("mfi: the user's configuration folder cannot be created\n", stderr);
  return path;
}

BrowserKind BrowserNamed(const std::optional<std::string>& name) {
  if (name == "chrome") return BrowserKind::Chrome;
  if (name == "chromium") return BrowserKind::Chromium;
  return BrowserKind::Edge;
}

// The browser window the command line and the settings ask for.
BrowserLaunch BrowserLaunchFor(const CommandLine& line, const std::optional<Settings>& settings, std::string pageUrl) {
  BrowserLaunch launch;
  launch.kind = BrowserNamed(line.browser);
  launch.pageUrl = std::move(pageUrl);
  if (settings) launch.place = BrowserWindowPlace{settings->left, settings->top, settings->width};
  if (line.fullScreen) launch.fullScreen = BrowserFullScreen{line.fullScreenMonitor};
  return launch;
}

// Handlers run after a frame is due, at most: what waited during the frame
// is taken up first, but a flood of it cannot hold the next frame back.
constexpr int kMostHandlersWhenDue = 256;

// Draws frames at the display's pace until a stop is requested. Between
// frames the thread waits on the io_context for telemetry; telemetry that
// came while a frame held the thread is taken up before the next frame.
void RunFrames(boost::asio::io_context& io, WindowlessDisplay& display) {
  const FineTimerResolution onTime;
  // The wait between frames is a wait even when no socket is waited on.
  const auto keepWaiting = boost::asio::make_work_guard(io);
  auto nextStart = std::chrono::steady_clock::now();
  while (!StopRequested()) {
    io.run_until(nextStart);
    for (int handlers = 0; handlers < kMostHandlersWhenDue && io.poll_one() > 0; ++handlers) {
    }
    if (StopRequested()) break;
    const auto start = std::chrono::steady_clock::now();
    display.runFrame();
    nextStart = NextFrameStart(start);
  }
}

}  // namespace

int RunWindowless(const CommandLine& line) {
  // From the start, so that a request to end during start-up is not lost.
  CatchStopRequests();
  const std::optional<std::string> settingsPath = SettingsPath(line);
  if (!settingsPath) return EXIT_FAILURE;

  const std::string pageAddress = PageAddress(line);
  const std::unique_ptr<BrowserServer> server = ServePage(line, pageAddress, line.web ? line.web->port : kDefaultWebPort);
  if (!server) return EXIT_FAILURE;

  WindowlessOptions options;
  options.settingsPath = *settingsPath;
  if (line.tcpPort) options.ports[Transport::Tcp] = *line.tcpPort;
  if (line.udpPort) options.ports[Transport::Udp] = *line.udpPort;
  options.listenAddress = TelemetryAddress(line);
  options.multicastGroup = line.multicastGroup;
  options.transport = line.transport;
  if (line.staleAfterSeconds) options.staleAfter = std::chrono::duration<double>(*line.staleAfterSeconds);

  boost::asio::io_context io;
  std::optional<WindowlessDisplay> display;
  try {
    display.emplace(io, options, [&server](const DrawList& list) {
      // With no browser the list is not copied; the next frame reaches one that comes.
      if (server->streamCount() > 0) server->publish(std::make_shared<ListFrame>(list));
    });
  } catch (const WindowlessStartFailure&) {
    return EXIT_FAILURE;
  }
  TellPageUrls(pageAddress, server->port());
  if (StartsBrowser(line)) {
    // The browser on this computer needs no other address than its own.
    const std::string host = pageAddress == kEveryInterface ? kLocalAddress : pageAddress;
    const BrowserLaunchResult opened =
        OpenPageInBrowser(BrowserLaunchFor(line, display->settings(), PageUrls(host, server->port()).front()));
    // A monitor that is not there is the command line's fault; a browser
    // that cannot be started leaves the page served, for one opened by hand.
    if (opened.outcome == BrowserLaunchOutcome::Refused) return RefuseUsage(opened.message, ProgramKind::Windowless);
    if (opened.outcome == BrowserLaunchOutcome::NotStarted) std::fprintf(stderr, "mfi: %s\n", opened.message.c_str());
  }
  RunFrames(io, *display);
  return EXIT_SUCCESS;
}

}  // namespace mfi
