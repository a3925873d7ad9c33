#pragma once
// The command line of mfi. Without options the display behaves as it always
// has: config.txt in the working directory, the default ports on every
// interface, a framed window, no stale mark. The mfi built without Qt has no
// window of its own: it reads the same options, refuses those of a window,
// and shows its page in a browser, as the window's build does with --headless.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "telemetry/listener.h"
#include "telemetry/transport.h"

namespace mfi {

inline constexpr int kDefaultWebClients = 16;
// What each browser is sent at most, on average: enough for every frame of
// the demo flight; on a real flight, whose compass card turns anew with
// every change of heading, the changes then merge into fewer frames.
inline constexpr int kMostWebClients = 1000;

struct CommandLine {
  // --config FILE; with --user-config the file in the user's configuration folder.
  std::string settingsPath = "config.txt";
  bool userConfig = false;
  std::optional<std::uint16_t> tcpPort;
  std::optional<std::uint16_t> udpPort;
  // --transport tcp|udp: in place of the settings file's, and written back
  // into it; --multicast implies udp.
  std::optional<Transport> transport;
  bool frameless = false;
  // --fullscreen: on the primary screen; --fullscreen=SCREEN: on the screen
  // of that name. Without a window, the browser's window fills the primary
  // monitor, or monitor N (--fullscreen=N, see fullScreenMonitor).
  std::optional<std::string> fullScreen;
  // --fullscreen=N without a window: the monitor, counted from 1.
  std::optional<int> fullScreenMonitor;
  // --screen-only: the window shows the screen inside the bezel, not the bezel.
  bool screenOnly = false;
  // --brightness PERCENT: the brightness the window starts at, instead of the one it remembers.
  std::optional<int> brightnessPercent;
  std::optional<std::string> listenAddress;
  // --multicast GROUP[@INTERFACE]: the UDP listener joins GROUP.
  std::optional<MulticastGroup> multicastGroup;
  std::optional<double> staleAfterSeconds;
  // --web [ADDRESS:]PORT: browsers are served the display; no ADDRESS, that of --listen.
  struct WebAddress {
    std::optional<std::string> address;
    std::uint16_t port = 0;
  };
  std::optional<WebAddress> web;
  int webClients = kDefaultWebClients;
  // --web-name NAME: host names browsers may ask for beside addresses and this computer's.
  std::vector<std::string> webHostNames;
  // --headless: no window, the display only feeds browsers (always so without Qt).
  bool headless = false;
  // --browser edge|chrome|chromium: the browser started to show the page
  // without a window; --no-browser: none is. Neither: Edge on Windows, none elsewhere.
  std::optional<std::string> browser;
  bool noBrowser = false;
  // --errors-to-stderr (implied by --headless): errors are printed, not shown in a box.
  bool errorsToStderr = false;
  bool help = false;
  bool version = false;
  // Qt's own options (-platform NAME, -display NAME), passed on to Qt as given.
  std::vector<std::string> qtArguments;
};

// Why the command line was refused, for the usage message.
struct UsageError {
  std::string message;
};

// Which mfi reads it: the one with a window of its own (built with Qt), or
// the one built without Qt, which always shows its page in a browser.
enum class ProgramKind { WithWindow, Windowless };

// The highest monitor number --fullscreen=N takes.
inline constexpr int kMostMonitors = 16;

// The arguments after the program's name.
std::variant<CommandLine, UsageError> ParseCommandLine(const std::vector<std::string>& arguments,
                                                      ProgramKind kind = ProgramKind::WithWindow);

// Whether the run has no window of its own: the program has none, or --headless.
bool IsWindowless(const CommandLine& line, ProgramKind kind);

// Whether a windowless run starts a browser to show its page.
bool StartsBrowser(const CommandLine& line);

// The option table, as --help prints it.
std::string UsageText(ProgramKind kind = ProgramKind::WithWindow);

}  // namespace mfi
