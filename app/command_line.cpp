/*
 * Turns the program's arguments into a CommandLine or into the first UsageError met, and puts
 * together the help text for a program with or without a window. ParseCommandLine walks the
 * arguments once, from left to right, and hands values to small checkers that return nothing for a
 * bad one. Rules about options that exclude or need each other wait until the loop is over, so the
 * order of options does not matter to them. A windowless run then leaves through CheckWindowless,
 * which also fills in fields, while a windowed run meets checks of its own. Nothing here prints or
 * exits.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "app/brightness.h"
#include "telemetry/number_text.h"
#include "telemetry/telemetry_input.h"

namespace mfi {
namespace {

// A day: a longer wait would never show, and the mark's time stays in range.
constexpr double kLongestStaleAfter = 86400;

// A whole number from `low` to `high`, written in decimal digits alone.
std::optional<int> WholeNumberIn(std::string_view text, int low, int high) {
  const std::optional<int> value = NumberFromText<int>(text);
  // Text that is no number and a number out of range give the same nothing; the caller words the
  // error, as it knows the option.
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

std::optional<std::uint16_t> PortOf(std::string_view text) {
  // Port 0 is refused. The upper bound is the largest 16-bit value, so the cast below loses
  // nothing.
  const std::optional<int> port = WholeNumberIn(text, 1, 65535);
  if (!port) return std::nullopt;
  return static_cast<std::uint16_t>(*port);
}

std::optional<double> SecondsOf(std::string_view text) {
  const std::optional<double> value = NumberFromText<double>(text);
  // The comparisons are negated so that NaN is refused: it compares false with everything, and a
  // plain "*value <= 0" would let it through.
  if (!value || !(*value > 0) || !(*value <= kLongestStaleAfter)) return std::nullopt;
  return value;
}

// The help and the error message write their limit in digits, so a change of kMostWebClients has
// to be carried over to both.
std::optional<int> ClientCountOf(std::string_view text) { return WholeNumberIn(text, 1, kMostWebClients); }

// Letters, digits, hyphens and dots, as DNS names are written; no longer than DNS allows.
bool IsHostName(std::string_view text) {
  constexpr std::size_t kLongestHostName = 253;
  // Refusing a leading hyphen also catches an option taken for the value: in "--web-name
  // --headless" the value is "--headless", which stops here.
  if (text.empty() || text.size() > kLongestHostName || text.front() == '.' || text.front() == '-') return false;
  for (const char c : text) {
    // Plain ASCII ranges do not depend on the locale. A colon is outside them, so "panel:8080" is
    // refused.
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

// The window's own options followed by a value.
bool IsWindowOptionWithAValue(std::string_view option) { return option == "--brightness"; }

std::optional<int> BrightnessPercentOf(std::string_view text) {
  // These are the bounds the brightness keys and the saved file keep to. A value outside them is
  // an error here, not held to the nearest bound.
  return WholeNumberIn(text, kDimmestPercent, kBrightestPercent);
}

// The options followed by a value; those of mfi's own may also have it
// joined by "=", as in --tcp-port=20091.
bool TakesAValue(std::string_view option) {
  // The list must agree with the branches of ParseCommandLine that call missing(). An option with
  // such a branch but no entry here would never get its value: "--name 5" would be told it needs
  // one, and "--name=5" would be unknown. --fullscreen is absent because its value is optional; it
  // has branches of its own.
  for (const std::string_view name : {"--config", "--tcp-port", "--udp-port", "--transport", "--listen", "--multicast", "--web",
                                      "--web-clients", "--web-name", "--stale-after", "--browser", "-platform", "-display"}) {
    if (option == name) return true;
  }
  return IsWindowOptionWithAValue(option);
}

// Four decimal numbers from 0 to 255 joined by dots, as IPv4 addresses are written.
std::optional<std::array<int, 4>> Ipv4Parts(std::string_view text) {
  std::array<int, 4> parts{};
  for (std::size_t index = 0; index < parts.size(); ++index) {
    // The first three parts end at a dot and the last takes all that remains. "10.0.0" fails at
    // its third part, where no dot is left, and "1.2.3.4.5" leaves "4.5" as the last part, which
    // is not digits alone.
    const std::size_t dot = index + 1 < parts.size() ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view part = text.substr(0, dot);
    // No leading zeros: 010 would read as octal to some tools, decimal to others.
    if (part.size() > 1 && part.front() == '0') return std::nullopt;
    const std::optional<int> value = WholeNumberIn(part, 0, 255);
    if (!value) return std::nullopt;
    parts[index] = *value;
    // The last part has no dot after it: with "7" left, dot + 1 is 2 but the size is 1, and
    // removing more than the view holds is undefined.
    text.remove_prefix(std::min(text.size(), dot + 1));
  }
  return parts;
}

bool IsIpv4Address(const std::string& text) { return Ipv4Parts(text).has_value(); }

// 224.0.0.0 to 239.255.255.255.
bool IsIpv4MulticastGroup(const std::string& text) {
  constexpr int kFirstMulticast = 224;
  constexpr int kLastMulticast = 239;
  const std::optional<std::array<int, 4>> parts = Ipv4Parts(text);
  return parts && (*parts)[0] >= kFirstMulticast && (*parts)[0] <= kLastMulticast;
}

// Who an option's lines are printed for.
enum class Audience { Both, WindowBuild, WindowlessBuild };

// A piece of the help and the builds that print it. Where the builds differ, neighbouring entries
// hold the two wordings, and an option may begin in a Both piece and end in one of two others, as
// --transport does. An edit to such an option has to keep each combination readable.
struct UsageLines {
  Audience audience;
  const char* text;
};

// The help, option by option, in the order it is printed.
constexpr UsageLines kUsageLines[] = {
    {Audience::Both,
     "usage: mfi [OPTION]...\n"
     "Shows the flight page of the Zelvar MFI from the telemetry it receives.\n"},
    {Audience::WindowlessBuild,
     "This mfi has no window of its own: it shows the page in a browser.\n"},
    {Audience::Both,
     "\n"
     "  --config FILE          settings file (default: config.txt in the working directory)\n"
     "  --user-config          settings file $XDG_CONFIG_HOME/zelvar-mfi/config.txt\n"
     "                         (~/.config when XDG_CONFIG_HOME is unset; on Windows\n"
     "                         %APPDATA%\\Zelvar MFI\\config.txt); the folder is created\n"
     "  --tcp-port N           TCP port to listen on (default 20081)\n"
     "  --udp-port N           UDP port to listen on (default 20083)\n"
     "  --transport tcp|udp    how telemetry comes: over TCP (port 20081) or UDP\n"},
    {Audience::WindowBuild,
     "                         (port 20083); written into the settings file, which\n"
     "                         keeps it for the next start (default: the file's, tcp\n"
     "                         when there is none)\n"},
    {Audience::WindowlessBuild,
     "                         (port 20083), in place of the settings file's (default:\n"
     "                         the file's, tcp when there is none); the settings file\n"
     "                         is read, never written\n"},
    {Audience::WindowBuild,
     "  --listen ADDRESS       IPv4 address to listen on (default: every interface;\n"
     "                         127.0.0.1 keeps the display to its own computer)\n"},
    {Audience::WindowlessBuild,
     "  --listen ADDRESS       IPv4 address to listen on (default: 127.0.0.1, this\n"
     "                         computer alone, unless --web is given: every interface)\n"},
    {Audience::Both,
     "  --multicast GROUP[@INTERFACE]\n"
     "                         also receive UDP sent to the IPv4 multicast GROUP (such as\n"
     "                         239.255.50.83), joined on INTERFACE (a name such as eth0;\n"
     "                         default: as the routes say; name it when no route\n"
     "                         leads to the group); implies --transport udp, and needs\n"
     "                         no TCP port; displays on one computer may share the UDP\n"
     "                         port, but a line sent to the computer's own address\n"
     "                         rather than the group reaches only the one started last\n"},
    {Audience::WindowBuild,
     "  --frameless            no window frame, placed and sized by the settings file;\n"
     "                         drag it to move it, its bottom-right corner to resize it\n"
     "  --fullscreen[=SCREEN]  full screen on the primary screen, or on SCREEN (a name\n"
     "                         as the window system gives it, such as HDMI-1); with\n"
     "                         --headless, --fullscreen[=N] fills the primary monitor or\n"
     "                         monitor N with the browser's window (kiosk)\n"},
    {Audience::Both,
     "  --screen-only          only the screen inside the bezel, without the bezel and its\n"
     "                         push-buttons (for a display mounted in an MFD frame), in\n"
     "                         the window and on every browser's page\n"},
    {Audience::WindowBuild,
     "  --brightness PERCENT   start at this brightness, 10 to 100 (default: where it was\n"
     "                         left); + and - (or Page Up and Page Down) and the last two\n"
     "                         top push-buttons, over the sun and МФИ, change it by 10;\n"
     "                         it is kept in FILE.brightness beside the settings FILE\n"},
    {Audience::Both,
     "  --stale-after SECONDS  mark the page when no whole telemetry line has arrived\n"
     "                         for SECONDS (default: no mark, the last values stay)\n"},
    {Audience::WindowBuild,
     "  --web [ADDRESS:]PORT   also show the display to browsers (tablets, phones) at\n"
     "                         http://THIS-COMPUTER:PORT/ on ADDRESS (default: that of --listen,\n"
     "                         every interface when none; 127.0.0.1 keeps it to this computer)\n"},
    {Audience::WindowlessBuild,
     "  --web [ADDRESS:]PORT   where browsers find the page, http://THIS-COMPUTER:PORT/\n"
     "                         (default: 127.0.0.1:20082, this computer alone; with a PORT\n"
     "                         alone, every interface or that of --listen: tablets too)\n"},
    {Audience::Both,
     "  --web-clients N        browsers served at once (default 16, at most 1000)\n"
     "  --web-name NAME        also answer browsers that ask for this computer by NAME (a\n"
     "                         name of its own in DNS, say); addresses, localhost and this\n"
     "                         computer's own names are always answered (repeatable)\n"},
    {Audience::WindowBuild,
     "  --headless             no window: the display only feeds browsers, on\n"
     "                         127.0.0.1:20082 unless --web says otherwise; the settings\n"
     "                         file is read but not written; errors go to stderr\n"},
    {Audience::Both,
     "  --browser edge|chrome|chromium\n"
     "                         without a window, start this browser on the page, as an app\n"
     "                         window where the settings file places the display, with a\n"
     "                         profile of its own (default: edge on Windows, none elsewhere)\n"
     "  --no-browser           start no browser: only serve the page\n"},
    {Audience::WindowlessBuild,
     "  --fullscreen[=N]       the browser's window full screen (kiosk), on the primary\n"
     "                         monitor or on monitor N, counted from 1 (Windows)\n"},
    {Audience::WindowBuild,
     "  --errors-to-stderr     errors go to stderr, each message at most once a second, and\n"
     "                         the page goes on, instead of a message box waiting for a click\n"
     "                         (for a cockpit without a mouse)\n"},
    {Audience::Both,
     "  --version              print the version and exit\n"
     "  --help                 print this help and exit\n"
     "\n"
     "An option's value may also follow it after \"=\", as in --tcp-port=20091.\n"},
    {Audience::WindowBuild,
     "Qt's -platform NAME and -display NAME are passed on to Qt.\n"
     "\n"
     "Example, telemetry over UDP, as the simulator connectors send it:\n"
     "  mfi --transport udp\n"
     "Example, a second display beside the first one:\n"
     "  mfi --config right.txt --tcp-port 20091 --udp-port 20093\n"
     "Example, a box without a screen that feeds tablets on the network:\n"
     "  mfi --headless --web 8080\n"},
    {Audience::WindowlessBuild,
     "\n"
     "Example, the page on the second monitor, full screen, fed over UDP:\n"
     "  mfi --transport udp --fullscreen=2\n"
     "Example, the same page on a tablet too:\n"
     "  mfi --web 20082\n"},
};

// Where a run without a window starts a browser unless told otherwise: on
// Windows, whose users expect the page to appear; elsewhere a headless box
// usually feeds tablets.
#ifdef _WIN32
constexpr bool kBrowserByDefault = true;
#else
// With this value StartsBrowser is true only when --browser is given, so a windowless --fullscreen
// needs --browser too.
constexpr bool kBrowserByDefault = false;
#endif

// The comparison is exact, so "Edge" is refused. The help and the error message repeat these three
// names.
bool IsBrowserName(std::string_view name) { return name == "edge" || name == "chrome" || name == "chromium"; }

// What a run without a window cannot honour, or the meaning it gives
// --fullscreen; nothing when the line is fine.
std::optional<UsageError> CheckWindowless(CommandLine& line, ProgramKind kind) {
  // The messages below finish this sentence, so their wording has to fit both beginnings.
  const std::string noWindow = kind == ProgramKind::WithWindow
                                   ? "--headless has no window to "
                                   : "this mfi has no window of its own (it was built without Qt) to ";
  if (line.frameless) return UsageError{noWindow + "make --frameless"};
  if (line.brightnessPercent) return UsageError{noWindow + "show at a --brightness (the page has its own)"};
  // Options and their values alternate in qtArguments, so the front is the name of the first
  // option passed, such as -platform.
  if (!line.qtArguments.empty()) return UsageError{noWindow + "pass " + line.qtArguments.front() + " on to"};
  // This comes before the --fullscreen check because StartsBrowser is false for the pair, and the
  // user would be told to give a --browser that is already there.
  if (line.browser && line.noBrowser) return UsageError{"--browser and --no-browser cannot be given together"};
  if (line.fullScreen) {
    if (!StartsBrowser(line)) return UsageError{"--fullscreen fills the screen with the browser's window: give --browser too"};
    // An empty text is a bare --fullscreen and leaves fullScreenMonitor untouched. Otherwise the
    // text must be a monitor number: "2" is taken, while "HDMI-1", which a windowed run accepts as
    // a screen name, is refused.
    if (!line.fullScreen->empty()) {
      line.fullScreenMonitor = WholeNumberIn(*line.fullScreen, 1, kMostMonitors);
      if (!line.fullScreenMonitor) return UsageError{"--fullscreen=N: not a monitor number from 1 to 16: " + *line.fullScreen};
    }
  }
  // Nobody could close a message box that nobody sees.
  line.errorsToStderr = true;
  // A Windowless program gets the flag too, though nobody typed --headless.
  line.headless = true;
  return std::nullopt;
}

}  // namespace

// The answer is the same before and after CheckWindowless sets headless, since the program's kind
// is asked as well.
bool IsWindowless(const CommandLine& line, ProgramKind kind) { return kind == ProgramKind::Windowless || line.headless; }

// --no-browser outweighs the platform's default. Whether the run has a window is not looked at, so
// the answer has a meaning only for a windowless one: on Windows it is true even for an empty
// command line.
bool StartsBrowser(const CommandLine& line) { return !line.noBrowser && (line.browser || kBrowserByDefault); }

std::string UsageText(ProgramKind kind) {
  // Naming the one audience to leave out lets the Both pieces through without a case of their own.
  const Audience skipped = kind == ProgramKind::WithWindow ? Audience::WindowlessBuild : Audience::WindowBuild;
  std::string text;
  for (const UsageLines& lines : kUsageLines) {
    if (lines.audience != skipped) text += lines.text;
  }
  return text;
}

// Parsing starts at the first element, so the caller leaves out the program's own name, which
// would be an unknown option. When an option with a single value is repeated, the last one wins;
// --web-name and the options for Qt add up instead. An error returns at once, without the fields
// read so far.
std::variant<CommandLine, UsageError> ParseCommandLine(const std::vector<std::string>& arguments, ProgramKind kind) {
  CommandLine line;
  // These flags record that an option was typed, which its value cannot always tell:
  // "--web-clients 16" repeats the default, yet still needs --web in a windowed run.
  bool configGiven = false;
  bool webClientsGiven = false;
  bool webNameGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // "--tcp-port=N" is read as "--tcp-port N".
    const std::size_t equals = arguments[i].rfind("--", 0) == 0 ? arguments[i].find('=') : std::string::npos;
    // The text is split only for options that take a value, so "--fullscreen=HDMI-1" stays whole
    // for its own branch. The first "=" is the one that counts: "--config=a=b.txt" names the file
    // "a=b.txt".
    const bool joined = equals != std::string::npos && TakesAValue(std::string_view(arguments[i]).substr(0, equals));
    const std::string option = joined ? arguments[i].substr(0, equals) : arguments[i];
    std::optional<std::string> value;
    if (joined) {
      // "--config=" gives an empty value here, not a missing one, so each option's own check has
      // to deal with empty text.
      value = arguments[i].substr(equals + 1);
    } else if (TakesAValue(option) && i + 1 < arguments.size()) {
      // Advancing i keeps the value from being read as the next option. It is taken whatever it
      // looks like: "--config --help" names a file called "--help".
      value = arguments[++i];
    }
    // For an option listed in TakesAValue, the value is absent only when the option is the last
    // argument.
    const auto missing = [&] { return UsageError{option + " needs a value"}; };
    if (option == "--help") {
      // Parsing goes on, so a wrong option after --help still gives an error.
      line.help = true;
    } else if (option == "--version") {
      line.version = true;
    } else if (option == "--frameless") {
      line.frameless = true;
    } else if (option == "--fullscreen") {
      // Empty text stands for "no screen named". That is why "--fullscreen=" with nothing after it
      // is refused below: it would look the same as the bare option.
      line.fullScreen = "";
    } else if (option.rfind("--fullscreen=", 0) == 0) {
      line.fullScreen = option.substr(std::string_view("--fullscreen=").size());
      if (line.fullScreen->empty()) return UsageError{"--fullscreen= needs a screen name"};
    } else if (option == "--screen-only") {
      line.screenOnly = true;
    } else if (option == "--brightness") {
      if (!value) return missing();
      line.brightnessPercent = BrightnessPercentOf(*value);
      if (!line.brightnessPercent) return UsageError{"--brightness: not a whole percentage from 10 to 100: " + *value};
    } else if (option == "--user-config") {
      line.userConfig = true;
    } else if (option == "--config") {
      if (!value) return missing();
      line.settingsPath = *value;
      configGiven = true;
      if (line.settingsPath.empty()) return UsageError{"--config needs a file name"};
    } else if (option == "--tcp-port" || option == "--udp-port") {
      if (!value) return missing();
      const std::optional<std::uint16_t> port = PortOf(*value);
      if (!port) return UsageError{option + ": not a port number from 1 to 65535: " + *value};
      (option == "--tcp-port" ? line.tcpPort : line.udpPort) = port;
    } else if (option == "--transport") {
      if (!value) return missing();
      line.transport = TransportNamed(*value);
      if (!line.transport) return UsageError{"--transport: not tcp or udp: " + *value};
    } else if (option == "--listen") {
      if (!value) return missing();
      line.listenAddress = *value;
      if (!IsIpv4Address(*line.listenAddress)) return UsageError{"--listen: not an IPv4 address: " + *value};
    } else if (option == "--multicast") {
      if (!value) return missing();
      const std::string& text = *value;
      const std::size_t at = text.find('@');
      line.multicastGroup = MulticastGroup{text.substr(0, at), at == std::string::npos ? "" : text.substr(at + 1)};
      if (!IsIpv4MulticastGroup(line.multicastGroup->address)) {
        return UsageError{"--multicast: not an IPv4 multicast group (224.0.0.0 to 239.255.255.255): " + text};
      }
      if (at != std::string::npos && line.multicastGroup->interfaceName.empty()) {
        return UsageError{"--multicast: no interface name after @: " + text};
      }
    } else if (option == "--web") {
      if (!value) return missing();
      const std::string& text = *value;
      const std::size_t colon = text.rfind(':');
      CommandLine::WebAddress web;
      if (colon != std::string::npos) {
        web.address = text.substr(0, colon);
        if (!IsIpv4Address(*web.address)) return UsageError{"--web: not an IPv4 address: " + text};
      }
      const std::optional<std::uint16_t> port =
          PortOf(colon == std::string::npos ? std::string_view(text) : std::string_view(text).substr(colon + 1));
      if (!port) return UsageError{"--web: not a port number from 1 to 65535: " + text};
      web.port = *port;
      line.web = web;
    } else if (option == "--web-clients") {
      if (!value) return missing();
      const std::optional<int> count = ClientCountOf(*value);
      if (!count) return UsageError{"--web-clients: not a number from 1 to 1000: " + *value};
      line.webClients = *count;
      webClientsGiven = true;
    } else if (option == "--web-name") {
      if (!value) return missing();
      if (!IsHostName(*value)) return UsageError{"--web-name: not a host name: " + *value};
      line.webHostNames.push_back(*value);
      webNameGiven = true;
    } else if (option == "--headless") {
      line.headless = true;
    } else if (option == "--browser") {
      if (!value) return missing();
      if (!IsBrowserName(*value)) return UsageError{"--browser: not edge, chrome or chromium: " + *value};
      line.browser = *value;
    } else if (option == "--no-browser") {
      line.noBrowser = true;
    } else if (option == "--errors-to-stderr") {
      line.errorsToStderr = true;
    } else if (option == "--stale-after") {
      if (!value) return missing();
      line.staleAfterSeconds = SecondsOf(*value);
      if (!line.staleAfterSeconds) return UsageError{"--stale-after: not a number of seconds above 0 and up to 86400: " + *value};
    } else if (option == "-platform" || option == "-display") {
      if (!value) return missing();
      // Name and value go in as two neighbouring entries; CheckWindowless relies on the name
      // coming first.
      line.qtArguments.push_back(option);
      line.qtArguments.push_back(*value);
    } else {
      // Stray words end here as well, and so does "-platform=xcb": only arguments starting with
      // two hyphens are split at "=".
      return UsageError{"unknown option " + option};
    }
  }
  if (configGiven && line.userConfig) return UsageError{"--config and --user-config cannot be given together"};
  if (line.listenAddress && line.multicastGroup) return UsageError{"--listen and --multicast cannot be given together"};
  if (line.multicastGroup) {
    // An unset transport does not equal Tcp, so only a typed "--transport tcp" is a contradiction.
    if (line.transport == Transport::Tcp) {
      return UsageError{"--multicast receives over UDP: give --transport udp, or leave --transport out"};
    }
    line.transport = Transport::Udp;
  }
  // The checks above hold for both kinds of run and have to stay ahead of this return. Those below
  // are for a window alone: without one, --web-clients and --web-name are accepted without --web,
  // as the page is served at a default address.
  if (IsWindowless(line, kind)) {
    if (const std::optional<UsageError> refused = CheckWindowless(line, kind)) return *refused;
    return line;
  }
  // CheckWindowless has its own answer to each of these two options, so the pair is tested only
  // for a window.
  if (line.frameless && line.fullScreen) return UsageError{"--frameless and --fullscreen cannot be given together"};
  if (line.browser) return UsageError{"--browser shows the page in place of the window: give --headless too"};
  if (webClientsGiven && !line.web) return UsageError{"--web-clients needs --web"};
  if (webNameGiven && !line.web) return UsageError{"--web-name needs --web"};
  return line;
}

}  // namespace mfi
