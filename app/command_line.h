#pragma once
// The command line of mfi. Without options the display behaves as it always
// has: config.txt in the working directory, the default ports on every
// interface, a framed window, no stale mark.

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
  // --fullscreen: on the primary screen; --fullscreen=SCREEN: on the screen of that name.
  std::optional<std::string> fullScreen;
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
  // --headless: no window, the display only feeds browsers.
  bool headless = false;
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

// The arguments after the program's name.
std::variant<CommandLine, UsageError> ParseCommandLine(const std::vector<std::string>& arguments);

// The option table, as --help prints it.
extern const char* const kUsage;

}  // namespace mfi
