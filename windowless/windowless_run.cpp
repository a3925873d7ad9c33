#include "windowless/windowless_run.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/host_name.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_pace.h"
#include "app/program_start.h"
#include "app/user_settings_path.h"
#include "display/artwork_directories.h"
#include "platform/stop_request.h"
#include "web/browser_server.h"
#include "web/display_files.h"
#include "web/list_frame.h"
#include "windowless/browser_launch.h"
#include "windowless/windowless_display.h"

namespace mfi {
namespace {

constexpr const char* kEveryInterface = "0.0.0.0";

// The page and the telemetry stay on this computer, which raises no
// firewall prompt, unless --web or --listen says otherwise: a --web with a
// port alone serves every interface, as in the window's build.
std::string PageAddress(const CommandLine& line) {
  if (line.web && line.web->address) return *line.web->address;
  if (line.listenAddress) return *line.listenAddress;
  return line.web ? kEveryInterface : kLocalAddress;
}

std::optional<std::string> TelemetryAddress(const CommandLine& line) {
  if (line.listenAddress) return line.listenAddress;
  // Every interface, as in the window's build.
  if (line.web) return std::nullopt;
  return std::string(kLocalAddress);
}

// Where browsers find the page: this computer's own addresses when it serves
// every interface, then 127.0.0.1; the address served on otherwise.
std::vector<std::string> PageHosts(const std::string& address) {
  if (address != kEveryInterface) return {address};
  std::vector<std::string> hosts;
  boost::asio::io_context io;
  boost::asio::ip::tcp::resolver resolver(io);
  boost::system::error_code error;
  const auto found = resolver.resolve(boost::asio::ip::tcp::v4(), boost::asio::ip::host_name(error), "", error);
  if (!error) {
    for (const auto& entry : found) {
      const boost::asio::ip::address host = entry.endpoint().address();
      if (!host.is_loopback()) hosts.push_back(host.to_string());
    }
  }
  hosts.push_back(kLocalAddress);
  return hosts;
}

std::string PageUrl(const std::string& host, std::uint16_t port) {
  return "http://" + host + ":" + std::to_string(port) + "/";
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

  ServedFiles files;
  if (const std::optional<std::string> failure = AddDisplayFiles(files, DefaultArtworkDirectories())) {
    std::fprintf(stderr, "mfi: cannot serve browsers: %s\n", failure->c_str());
    return EXIT_FAILURE;
  }
  BrowserServerOptions serverOptions;
  serverOptions.address = PageAddress(line);
  serverOptions.port = line.web ? line.web->port : kDefaultWebPort;
  serverOptions.streamLimit = line.webClients;
  serverOptions.addedHostNames = line.webHostNames;
  serverOptions.keepAliveMessage = UnchangedListMessage();
  BrowserServer server(serverOptions, std::move(files));
  if (const std::optional<std::string> failure = server.start()) {
    std::fprintf(stderr, "mfi: cannot serve browsers on port %u: %s\n", serverOptions.port, failure->c_str());
    return EXIT_FAILURE;
  }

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
      if (server.streamCount() > 0) server.publish(std::make_shared<ListFrame>(list));
    });
  } catch (const WindowlessStartFailure&) {
    return EXIT_FAILURE;
  }
  for (const std::string& host : PageHosts(serverOptions.address)) {
    std::printf("mfi: browsers find the display at %s\n", PageUrl(host, server.port()).c_str());
  }
  std::fflush(stdout);
  if (StartsBrowser(line)) {
    const std::string host = serverOptions.address == kEveryInterface ? kLocalAddress : serverOptions.address;
    const BrowserLaunchResult opened =
        OpenPageInBrowser(BrowserLaunchFor(line, display->settings(), PageUrl(host, server.port())));
    // A monitor that is not there is the command line's fault; a browser
    // that cannot be started leaves the page served, for one opened by hand.
    if (opened.outcome == BrowserLaunchOutcome::Refused) return RefuseUsage(opened.message, ProgramKind::Windowless);
    if (opened.outcome == BrowserLaunchOutcome::NotStarted) std::fprintf(stderr, "mfi: %s\n", opened.message.c_str());
  }
  RunFrames(io, *display);
  return EXIT_SUCCESS;
}

}  // namespace mfi
