/*
 * Checks which command lines are accepted, what they turn into and which are refused.
 * ParseCommandLine gives either a CommandLine or a UsageError with a message; accepted lines
 * mostly go through one helper, refused ones through tables. Options are also tried together,
 * since some need, imply or exclude others. The program kind passed along changes the rules, so
 * the windowless one has a test of its own.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mfi {
namespace {

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a failure
// it hands back a default CommandLine, so the calling test goes on and does not throw.
CommandLine Accepted(const std::vector<std::string>& arguments) {
  const auto parsed = ParseCommandLine(arguments);
  EXPECT_TRUE(std::holds_alternative<CommandLine>(parsed));
  return std::holds_alternative<CommandLine>(parsed) ? std::get<CommandLine>(parsed) : CommandLine{};
}

TEST(CommandLine, NoOptionKeepsEverythingAsItWas) {
  const CommandLine line = Accepted({});
  EXPECT_EQ(line.settingsPath, "config.txt");
  EXPECT_FALSE(line.userConfig || line.frameless || line.help || line.version);
  // These are optionals: empty means not given, which differs from given with a default value.
  EXPECT_FALSE(line.tcpPort || line.udpPort || line.fullScreen || line.listenAddress || line.staleAfterSeconds);
  EXPECT_TRUE(line.qtArguments.empty());
}

TEST(CommandLine, TakesEveryOptionWithItsValue) {
  // Mixes values in a word of their own, one joined by "=", and an option meant for Qt.
  const CommandLine line =
      Accepted({"--config", "right.txt", "--tcp-port", "20091", "--udp-port", "65535", "--listen", "127.0.0.1",
                "--stale-after", "2.5", "--fullscreen=HDMI-1", "-platform", "xcb"});
  EXPECT_EQ(line.settingsPath, "right.txt");
  // 20091 and 65535 are expected to arrive as numbers; 65535 is also the highest port there is.
  EXPECT_EQ(line.tcpPort, 20091);
  EXPECT_EQ(line.udpPort, 65535);
  EXPECT_EQ(line.listenAddress, "127.0.0.1");
  EXPECT_EQ(line.staleAfterSeconds, 2.5);
  EXPECT_EQ(line.fullScreen, "HDMI-1");
  // Qt's option is passed on with its value, in the order given.
  EXPECT_EQ(line.qtArguments, (std::vector<std::string>{"-platform", "xcb"}));
  // Without a screen name the optional is set but holds an empty text. Testing it for truth
  // therefore tells whether full screen was asked for, not whether a screen was named.
  EXPECT_EQ(Accepted({"--fullscreen"}).fullScreen, "");
  EXPECT_TRUE(Accepted({"--frameless", "--user-config"}).frameless);
  EXPECT_TRUE(Accepted({"--help"}).help);
  EXPECT_TRUE(Accepted({"--version"}).version);
}

TEST(CommandLine, TakesTheWindowsScreenAloneAndItsBrightness) {
  EXPECT_FALSE(Accepted({}).screenOnly);
  EXPECT_EQ(Accepted({}).brightnessPercent, std::nullopt);
  EXPECT_TRUE(Accepted({"--screen-only", "--frameless"}).screenOnly);
  EXPECT_TRUE(Accepted({"--screen-only", "--fullscreen=HDMI-1"}).screenOnly);
  EXPECT_EQ(Accepted({"--brightness", "30"}).brightnessPercent, 30);
  EXPECT_EQ(Accepted({"--brightness=10"}).brightnessPercent, 10);
  EXPECT_EQ(Accepted({"--brightness", "100"}).brightnessPercent, 100);
  // The range is 10 to 100, with 9 and 101 just outside it, and only whole numbers without a unit
  // count. The last row has a good value, but a run without a window has nothing to dim.
  for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
           {"--brightness"}, {"--brightness", "9"}, {"--brightness", "101"}, {"--brightness", "0"},
           {"--brightness", "-30"}, {"--brightness", "30%"}, {"--brightness", "30.5"}, {"--brightness", ""},
           {"--brightness", "99999999999"}, {"--headless", "--web", "8080", "--brightness", "50"}}) {
    const auto parsed = ParseCommandLine(refused);
    // An ASSERT, as the std::get below would throw on an accepted line.
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << refused.back();
    EXPECT_FALSE(std::get<UsageError>(parsed).message.empty());
  }
  for (const char* option : {"--screen-only", "--brightness PERCENT"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, RefusesUnknownOptionsAndBadValues) {
  // Ports must be plain digits from 1 to 65535, so "2e4" and " 80" fail. "--fullscreen=" is
  // refused although the bare option is fine: after "=" a name must follow. "-platform" alone
  // lacks its value. Two rows hold options that are good alone but exclude each other.
  const std::vector<std::vector<std::string>> refused = {
      {"--colour"},           {"config.txt"},          {"-x"},
      {"--tcp-port"},         {"--tcp-port", "0"},     {"--udp-port", "65536"},
      {"--udp-port", "2e4"},  {"--tcp-port", "-1"},    {"--tcp-port", " 80"},
      {"--listen", "host"},   {"--listen", "::1"},     {"--listen", "300.0.0.1"},
      {"--stale-after", "0"}, {"--stale-after", "-1"}, {"--stale-after", "nan"},
      {"--stale-after", "inf"}, {"--stale-after", "86401"}, {"--stale-after", "2s"},
      {"--config"},           {"--config", ""},        {"--fullscreen="},
      {"--config", "a.txt", "--user-config"},           {"--frameless", "--fullscreen"},
      {"-platform"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    const auto parsed = ParseCommandLine(arguments);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << arguments.front();
    EXPECT_FALSE(std::get<UsageError>(parsed).message.empty());
  }
}

TEST(CommandLine, MulticastTakesAGroupAndMaybeAnInterface) {
  const CommandLine onRoutes = Accepted({"--multicast", "239.255.50.83"});
  ASSERT_TRUE(onRoutes.multicastGroup);
  EXPECT_EQ(onRoutes.multicastGroup->address, "239.255.50.83");
  // An empty name means that no interface was given; the address is the same field either way.
  EXPECT_EQ(onRoutes.multicastGroup->interfaceName, "");
  const CommandLine onInterface = Accepted({"--multicast", "224.0.0.251@eth0", "--udp-port", "20093"});
  ASSERT_TRUE(onInterface.multicastGroup);
  EXPECT_EQ(onInterface.multicastGroup->address, "224.0.0.251");
  EXPECT_EQ(onInterface.multicastGroup->interfaceName, "eth0");
  EXPECT_FALSE(Accepted({}).multicastGroup);
  EXPECT_NE(UsageText().find("--multicast GROUP[@INTERFACE]"), std::string::npos);
  const std::vector<std::vector<std::string>> refused = {
      {"--multicast"},          {"--multicast", "192.168.1.20"}, {"--multicast", "240.0.0.1"},
      {"--multicast", "ff02::1"}, {"--multicast", "239.255.50.83@"}, {"--multicast", "@eth0"},
      {"--multicast", "239.255.50.83", "--listen", "127.0.0.1"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(ParseCommandLine(arguments))) << arguments.back();
  }
}

TEST(CommandLine, TransportIsTcpOrUdpAndMulticastImpliesUdp) {
  // Left empty rather than set to one of the two, so a caller can tell that nothing was asked for.
  EXPECT_EQ(Accepted({}).transport, std::nullopt);
  EXPECT_EQ(Accepted({"--transport", "tcp"}).transport, Transport::Tcp);
  EXPECT_EQ(Accepted({"--transport=udp"}).transport, Transport::Udp);
  // The group alone sets the transport to UDP; saying so as well, as below, is no conflict.
  EXPECT_EQ(Accepted({"--multicast", "239.255.50.83"}).transport, Transport::Udp);
  EXPECT_EQ(Accepted({"--multicast", "239.255.50.83", "--transport", "udp"}).transport, Transport::Udp);
  // The word must match exactly: capitals or a trailing blank are refused here.
  const std::vector<std::vector<std::string>> refused = {
      {"--transport"}, {"--transport", "UDP"}, {"--transport", "quic"}, {"--transport", "udp "},
      {"--multicast", "239.255.50.83", "--transport", "tcp"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(ParseCommandLine(arguments))) << arguments.back();
  }
  // The transport comes before the group here, the reverse of the row above, so the conflict must
  // be found in either order.
  const auto tcpMulticast = ParseCommandLine({"--transport", "tcp", "--multicast", "239.255.50.83"});
  ASSERT_TRUE(std::holds_alternative<UsageError>(tcpMulticast));
  EXPECT_EQ(std::get<UsageError>(tcpMulticast).message,
            "--multicast receives over UDP: give --transport udp, or leave --transport out");
}

TEST(CommandLine, WebTakesAPortAndMaybeAnAddress) {
  const CommandLine everywhere = Accepted({"--web", "8080"});
  ASSERT_TRUE(everywhere.web);
  // A port alone leaves the address empty; it is not filled in with a default one.
  EXPECT_FALSE(everywhere.web->address);
  EXPECT_EQ(everywhere.web->port, 8080);
  EXPECT_EQ(everywhere.webClients, kDefaultWebClients);
  EXPECT_TRUE(everywhere.webHostNames.empty());
  EXPECT_FALSE(everywhere.headless);
  // --web-name may be repeated, and the names stay in the order given. Most other options here
  // hold a single value.
  EXPECT_EQ(Accepted({"--web", "8080", "--web-name", "cockpit.lan", "--web-name", "mfd"}).webHostNames,
            (std::vector<std::string>{"cockpit.lan", "mfd"}));
  const CommandLine local = Accepted({"--web", "127.0.0.1:20085", "--web-clients", "3", "--headless"});
  ASSERT_TRUE(local.web);
  EXPECT_EQ(local.web->address, "127.0.0.1");
  EXPECT_EQ(local.web->port, 20085);
  EXPECT_EQ(local.webClients, 3);
  EXPECT_TRUE(local.headless);
  EXPECT_FALSE(Accepted({}).web);
  // --web-clients and --web-name mean nothing without --web and are refused alone. A client count
  // of 0 or 1001 is out of range. A host name may hold neither a blank nor a slash. The last two
  // rows ask for a window's options in a run without one.
  const std::vector<std::vector<std::string>> refused = {
      {"--web"},
      {"--web", "0"},
      {"--web", "host:8080"},
      {"--web", "127.0.0.1:"},
      {"--web", ":8080"},
      {"--web", "127.0.0.1:8080:1"},
      {"--web", "8080", "--web-clients", "0"},
      {"--web", "8080", "--web-clients", "1001"},
      {"--web", "8080", "--web-clients", "many"},
      {"--web-clients", "4"},
      {"--web", "8080", "--web-name", "a b"},
      {"--web", "8080", "--web-name", "evil.com/x"},
      {"--web", "8080", "--web-name", ""},
      {"--web-name", "mfd"},
      {"--headless", "--no-browser", "--web", "8080", "--fullscreen"},
      {"--headless", "--web", "8080", "--frameless"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(ParseCommandLine(arguments))) << arguments.back();
  }
}

// Each value option joined to its value by "=" reads as the two words apart.
TEST(CommandLine, TakesAValueJoinedByAnEqualsSign) {
  // Only the first "=" splits, so "--config=a=b.txt" names the file "a=b.txt". A word following an
  // option that needs a value is taken as it stands: "--config" "--tcp-port=1" names a file and
  // sets no port.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> same = {
      {{"--config=right.txt"}, {"--config", "right.txt"}},
      {{"--config=a=b.txt"}, {"--config", "a=b.txt"}},
      {{"--config", "--tcp-port=1"}, {"--config", "--tcp-port=1"}},
      {{"--tcp-port=20091"}, {"--tcp-port", "20091"}},
      {{"--udp-port=20093"}, {"--udp-port", "20093"}},
      {{"--listen=127.0.0.1"}, {"--listen", "127.0.0.1"}},
      {{"--multicast=239.255.50.83@eth0"}, {"--multicast", "239.255.50.83@eth0"}},
      {{"--web=127.0.0.1:8080", "--web-clients=3"}, {"--web", "127.0.0.1:8080", "--web-clients", "3"}},
      {{"--web=8080", "--web-name=mfd"}, {"--web", "8080", "--web-name", "mfd"}},
      {{"--stale-after=2.5"}, {"--stale-after", "2.5"}},
  };
  // Both forms go through the parser and the results are compared field by field. A new value
  // option needs its own line here besides its row above.
  for (const auto& [joined, apart] : same) {
    const CommandLine line = Accepted(joined);
    const CommandLine expected = Accepted(apart);
    EXPECT_EQ(line.settingsPath, expected.settingsPath) << joined.front();
    EXPECT_EQ(line.tcpPort, expected.tcpPort) << joined.front();
    EXPECT_EQ(line.udpPort, expected.udpPort) << joined.front();
    EXPECT_EQ(line.listenAddress, expected.listenAddress) << joined.front();
    // Only whether a group was given is compared, not its address or interface; the same goes for
    // `web` below.
    EXPECT_EQ(line.multicastGroup.has_value(), expected.multicastGroup.has_value()) << joined.front();
    EXPECT_EQ(line.web.has_value(), expected.web.has_value()) << joined.front();
    EXPECT_EQ(line.webClients, expected.webClients) << joined.front();
    EXPECT_EQ(line.webHostNames, expected.webHostNames) << joined.front();
    EXPECT_EQ(line.staleAfterSeconds, expected.staleAfterSeconds) << joined.front();
  }
  // An empty value after "=" is refused, and so is any value for an option that takes none. Qt's
  // "-platform" must have its value in a separate word.
  const std::vector<std::vector<std::string>> refused = {
      {"--tcp-port="}, {"--config="}, {"--tcp-port=0"}, {"--listen="}, {"--help=1"}, {"--headless=yes"},
      {"--errors-to-stderr=1"}, {"-platform=xcb"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(ParseCommandLine(arguments))) << arguments.front();
  }
}

TEST(CommandLine, ErrorsGoToStderrWhenAskedOrWithoutAWindow) {
  EXPECT_FALSE(Accepted({}).errorsToStderr);
  EXPECT_TRUE(Accepted({"--errors-to-stderr"}).errorsToStderr);
  // --headless switches this on by itself, as there is no window to show an error in.
  EXPECT_TRUE(Accepted({"--headless", "--web", "8080"}).errorsToStderr);
}

TEST(CommandLine, ListenAddressesAreFourDecimalNumbersUpTo255) {
  for (const char* address : {"0.0.0.0", "127.0.0.1", "255.255.255.255", "192.168.10.2"}) {
    EXPECT_EQ(Accepted({"--listen", address}).listenAddress, address);
  }
  for (const char* address : {"1.2.3", "1.2.3.4.", "1.2.3.4.5", "01.2.3.4", "1.2.3.256", "1..3.4", " 1.2.3.4", "1.2.3.+4",
                              "localhost", ""}) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(ParseCommandLine({"--listen", address}))) << address;
  }
}

// Without a window of its own mfi shows its page in a browser: the window's
// options are refused, and --fullscreen places the browser's window.
TEST(CommandLine, ARunWithoutAWindowTakesTheBrowsersOptions) {
  // Stands in for the separate program kind without a window; all other tests use the parser's
  // default kind.
  const auto windowless = [](const std::vector<std::string>& arguments) {
    return ParseCommandLine(arguments, ProgramKind::Windowless);
  };
  // No option at all is enough here, and `headless` and `errorsToStderr` are set without being
  // asked for.
  const auto bare = windowless({});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(bare));
  EXPECT_TRUE(std::get<CommandLine>(bare).headless);
  EXPECT_TRUE(std::get<CommandLine>(bare).errorsToStderr);
  EXPECT_TRUE(IsWindowless(std::get<CommandLine>(bare), ProgramKind::Windowless));
  EXPECT_FALSE(IsWindowless(Accepted({}), ProgramKind::WithWindow));

  // --fullscreen=2 is a monitor's number in this kind of run, where a window of its own takes a
  // screen's name such as HDMI-1.
  const auto kiosk = windowless({"--browser", "chrome", "--fullscreen=2", "--screen-only", "--web-clients", "4"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(kiosk));
  EXPECT_EQ(std::get<CommandLine>(kiosk).browser, "chrome");
  EXPECT_EQ(std::get<CommandLine>(kiosk).fullScreenMonitor, 2);
  EXPECT_TRUE(StartsBrowser(std::get<CommandLine>(kiosk)));
  const auto primary = windowless({"--browser=chromium", "--fullscreen"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(primary));
  EXPECT_EQ(std::get<CommandLine>(primary).fullScreen, "");
  // Without a number the monitor stays empty, while `fullScreen` is still set, so full screen
  // counts as asked for.
  EXPECT_EQ(std::get<CommandLine>(primary).fullScreenMonitor, std::nullopt);
  const auto serveOnly = windowless({"--no-browser"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(serveOnly));
  // --no-browser leaves the page to be served only.
  EXPECT_FALSE(StartsBrowser(std::get<CommandLine>(serveOnly)));
  // The window's build runs the same way with --headless, and takes --no-browser anywhere.
  const CommandLine headless = Accepted({"--headless", "--browser", "edge", "--fullscreen=3"});
  EXPECT_EQ(headless.fullScreenMonitor, 3);
  // Accepted in a run with a window, but it does not turn that run into a headless one.
  EXPECT_FALSE(Accepted({"--no-browser"}).headless);

  // Window options and Qt's are refused here, as are a browser not on the list and a browser both
  // chosen and turned off. Full screen needs a browser to place. Monitor 0 and 17 are out of
  // range, and a screen's name is no number.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--frameless"}, {"--brightness", "50"}, {"-platform", "xcb"}, {"--browser", "firefox"}, {"--browser"},
           {"--browser", "edge", "--no-browser"}, {"--no-browser", "--fullscreen"}, {"--browser", "chrome", "--fullscreen=0"},
           {"--browser", "chrome", "--fullscreen=17"}, {"--browser", "chrome", "--fullscreen=HDMI-1"}}) {
    const auto parsed = windowless(arguments);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << arguments.front();
    EXPECT_FALSE(std::get<UsageError>(parsed).message.empty());
  }
  // The same words are fine with --headless, as above; with a window of its own the program has no
  // browser to start.
  EXPECT_TRUE(std::holds_alternative<UsageError>(ParseCommandLine({"--browser", "edge"})));

  const std::string usage = UsageText(ProgramKind::Windowless);
  for (const char* option : {"--fullscreen[=N]", "--browser edge|chrome|chromium", "--no-browser", "--web [ADDRESS:]PORT"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // Options that this kind refuses or has no need of must not appear in its help.
  for (const char* option : {"--frameless", "--brightness", "--headless", "-platform", "--errors-to-stderr"}) {
    EXPECT_EQ(usage.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, TheHelpListsEveryOption) {
  // Each entry is looked for with its placeholder, so the help must also show what value an option
  // takes. A new option is not covered until it is added to this list.
  for (const char* option : {"--config FILE", "--user-config", "--tcp-port N", "--udp-port N", "--listen ADDRESS",
                             "--frameless", "--fullscreen[=SCREEN]", "--stale-after SECONDS", "--web [ADDRESS:]PORT",
                             "--web-clients N", "--web-name NAME", "--headless", "--errors-to-stderr", "--version", "--help",
                             "--browser edge|chrome|chromium", "--no-browser"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace mfi
