/*
 * Checks how a request for a browser window turns into a list of program arguments or into a
 * refusal with a message. Request builds the input around a fixed page and profile folder, and
 * WithQuietProfile adds the switches every expected list shares, so the tables show only what
 * differs. An ordinary window gets the page in --app with a size and, where known, a position; a
 * full-screen one gets --kiosk and the page as the last argument. BrowserCommandLine returns a
 * variant, so each test first checks which alternative it holds.
 */
#include "windowless/browser_command.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <variant>
#include <vector>

namespace mfi {
namespace {

using Arguments = std::vector<std::string>;

constexpr const char* kEdge = "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";
constexpr const char* kChrome = "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
constexpr const char* kPage = "http://127.0.0.1:8080/";
// Must name the same folder as Request does. The path contains a space yet is expected without
// quotes, since each argument is a string of its own.
constexpr const char* kProfile = "--user-data-dir=C:\\Users\\pilot\\AppData\\Local\\Zelvar MFI\\browser";

// An area is left, top, width and height on a desktop shared by all monitors, so coordinates can
// be negative: the second monitor below covers 1920 to 3199 across and -200 to 823 down.
const std::vector<MonitorArea> kOneMonitor = {{0, 0, 1920, 1080}};
// The primary first, a second one to its right.
const std::vector<MonitorArea> kTwoMonitors = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}};

// What every command line ends with: the display's profile, kept quiet.
Arguments WithQuietProfile(Arguments arguments) {
  // The order here counts, because the tests compare whole lists element by element.
  for (const char* argument : {kProfile, "--no-first-run", "--no-default-browser-check", "--hide-crash-restore-bubble",
                               "--disable-features=Translate", "--password-store=basic"}) {
    arguments.emplace_back(argument);
  }
  return arguments;
}

// Absent values have meanings of their own: no place means that the settings name none, no full
// screen asks for an ordinary window, and an empty monitor list means that the system does not
// tell which there are.
BrowserWindowRequest Request(BrowserKind kind, const char* program, std::optional<BrowserWindowPlace> place,
                             std::optional<BrowserFullScreen> fullScreen, std::vector<MonitorArea> monitors) {
  return {kind, program, kPage, place, fullScreen, "C:\\Users\\pilot\\AppData\\Local\\Zelvar MFI\\browser", monitors};
}

// The height follows from the width: the page is width / 1.6 high, and 32 pixels are added for the
// title bar. So 1024 gives 640 + 32 = 672. Widths are held to 160 at least (100 + 32 = 132) and to
// twice the widest monitor at most, here 2 * 1920 = 3840 (2400 + 32 = 2432). With monitors unknown
// the upper limit is 16384 (10240 + 32 = 10272).
TEST(BrowserCommandLine, PlacesTheWindowAsTheSettingsDoOrFallsBackToTheCentre) {
  // Centring gives (1920 - 1024) / 2 = 448 and (1080 - 672) / 2 = 204. On the 800 by 600 monitor
  // it would give -112 and -36, so 0,0 is used instead. A place off every monitor moves only as
  // far as needed: 5000 becomes 1920 - 800 = 1120 while 50 stays, and INT_MAX downwards becomes
  // 1080 - 532 = 548. The extreme values also show that the sums do not overflow.
  const struct {
    const char* what;
    BrowserWindowRequest request;
    Arguments expected;
  } cases[] = {
      // 1024 wide: the page 640 high (1.6 to 1), the title bar above it.
      {"no settings, monitors unknown: only the fallback size",
       Request(BrowserKind::Edge, kEdge, std::nullopt, std::nullopt, {}),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-size=1024,672"})},
      {"no settings: centred on the primary monitor",
       Request(BrowserKind::Edge, kEdge, std::nullopt, std::nullopt, kTwoMonitors),
       WithQuietProfile(
           {kEdge, "--app=http://127.0.0.1:8080/", "--window-position=448,204", "--window-size=1024,672"})},
      {"no settings, a monitor smaller than the window: at the desktop's origin",
       Request(BrowserKind::Edge, kEdge, std::nullopt, std::nullopt, {{0, 0, 800, 600}}),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-position=0,0", "--window-size=1024,672"})},
      // 800 / 1.6 = 500 pixels of page.
      {"800 wide, placed on the first monitor",
       Request(BrowserKind::Edge, kEdge, {{100, 50, 800}}, std::nullopt, kOneMonitor),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-position=100,50", "--window-size=800,532"})},
      {"placed on the second monitor, above the first one's top",
       Request(BrowserKind::Edge, kEdge, {{2000, -150, 800}}, std::nullopt, kTwoMonitors),
       WithQuietProfile(
           {kEdge, "--app=http://127.0.0.1:8080/", "--window-position=2000,-150", "--window-size=800,532"})},
      {"monitors unknown: placed as read", Request(BrowserKind::Edge, kEdge, {{-40, 3000, 800}}, std::nullopt, {}),
       WithQuietProfile(
           {kEdge, "--app=http://127.0.0.1:8080/", "--window-position=-40,3000", "--window-size=800,532"})},
      {"off every monitor: brought onto the primary one's nearest edge",
       Request(BrowserKind::Edge, kEdge, {{5000, 50, 800}}, std::nullopt, kTwoMonitors),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-position=1120,50", "--window-size=800,532"})},
      {"the farthest corner the file can name",
       Request(BrowserKind::Edge, kEdge, {{INT_MIN, INT_MAX, 800}}, std::nullopt, kOneMonitor),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-position=0,548", "--window-size=800,532"})},
      {"a width too narrow to show anything: held to the narrowest",
       Request(BrowserKind::Edge, kEdge, {{10, 10, -5}}, std::nullopt, kOneMonitor),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-position=10,10", "--window-size=160,132"})},
      {"a width no monitor could show: held to twice the widest",
       Request(BrowserKind::Edge, kEdge, {{0, 0, INT_MAX}}, std::nullopt, kTwoMonitors),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-position=0,0", "--window-size=3840,2432"})},
      {"monitors unknown, a huge width: held all the same",
       Request(BrowserKind::Edge, kEdge, {{0, 0, INT_MAX}}, std::nullopt, {}),
       WithQuietProfile({kEdge, "--app=http://127.0.0.1:8080/", "--window-position=0,0", "--window-size=16384,10272"})},
  };
  for (const auto& c : cases) {
    const auto command = BrowserCommandLine(c.request);
    // The check has to end the test on a refusal, since std::get throws when the variant holds the
    // other alternative.
    ASSERT_TRUE(std::holds_alternative<Arguments>(command)) << c.what;
    EXPECT_EQ(std::get<Arguments>(command), c.expected) << c.what;
  }
}

// Monitors are numbered from 1, so 2 picks the second area, and a request without a number picks
// the first, the primary. The window takes over the monitor's area unchanged, with no 1.6 ratio
// and no title bar.
TEST(BrowserCommandLine, FillsTheMonitorAskedForWithAKioskWindow) {
  const struct {
    const char* what;
    BrowserWindowRequest request;
    Arguments expected;
  } cases[] = {
      {"Edge on monitor 2 of 2, its settings' place ignored",
       Request(BrowserKind::Edge, kEdge, {{100, 50, 800}}, BrowserFullScreen{2}, kTwoMonitors),
       [] {
         // Built in a function called on the spot, because the page has to come after the switches
         // that WithQuietProfile appends.
         Arguments expected = WithQuietProfile({kEdge, "--kiosk", "--edge-kiosk-type=fullscreen",
                                                "--window-position=1920,-200", "--window-size=1280,1024"});
         expected.emplace_back(kPage);
         return expected;
       }()},
      {"Chrome on the primary monitor, which Edge's kiosk type means nothing to",
       Request(BrowserKind::Chrome, kChrome, std::nullopt, BrowserFullScreen{}, kTwoMonitors),
       [] {
         // The same as for Edge but without --edge-kiosk-type.
         Arguments expected =
             WithQuietProfile({kChrome, "--kiosk", "--window-position=0,0", "--window-size=1920,1080"});
         expected.emplace_back(kPage);
         return expected;
       }()},
      {"monitors unknown: wherever the browser opens",
       Request(BrowserKind::Chromium, "/usr/bin/chromium", std::nullopt, BrowserFullScreen{}, {}),
       [] {
         // With no area to go by, position and size are both left out rather than guessed.
         Arguments expected = WithQuietProfile({"/usr/bin/chromium", "--kiosk"});
         expected.emplace_back(kPage);
         return expected;
       }()},
  };
  for (const auto& c : cases) {
    const auto command = BrowserCommandLine(c.request);
    ASSERT_TRUE(std::holds_alternative<Arguments>(command)) << c.what;
    EXPECT_EQ(std::get<Arguments>(command), c.expected) << c.what;
  }
}

TEST(BrowserCommandLine, ChromeAndEdgeTakeTheSameWindowSwitches) {
  const auto edge = BrowserCommandLine(Request(BrowserKind::Edge, kEdge, {{100, 50, 800}}, std::nullopt, kOneMonitor));
  const auto chrome =
      BrowserCommandLine(Request(BrowserKind::Chrome, kChrome, {{100, 50, 800}}, std::nullopt, kOneMonitor));
  ASSERT_TRUE(std::holds_alternative<Arguments>(edge));
  ASSERT_TRUE(std::holds_alternative<Arguments>(chrome));
  // Only the program at the front may differ, so Edge's list with that one entry replaced is what
  // Chrome must get.
  Arguments expected = std::get<Arguments>(edge);
  expected.front() = kChrome;
  EXPECT_EQ(std::get<Arguments>(chrome), expected);
}

// With two monitors, 1 and 2 are valid, so 0 and 3 are the nearest numbers outside the range. When
// the monitors are unknown even 1 is refused, as there is no area to match it to, and the message
// names the way out.
TEST(BrowserCommandLine, RefusesAMonitorThatIsNotThere) {
  const struct {
    std::optional<int> monitor;
    std::vector<MonitorArea> monitors;
    const char* message;
  } cases[] = {
      {3, kTwoMonitors, "no monitor 3 (monitors: 1, 2)"},
      {0, kTwoMonitors, "no monitor 0 (monitors: 1, 2)"},
      {-1, kOneMonitor, "no monitor -1 (monitors: 1)"},
      {INT_MAX, kOneMonitor, "no monitor 2147483647 (monitors: 1)"},
      {1,
       {},
       "no monitor 1: this system does not tell which monitors there are; --fullscreen alone fills the screen the "
       "browser opens on"},
  };
  for (const auto& c : cases) {
    const BrowserFullScreen fullScreen{c.monitor};
    const auto command = BrowserCommandLine(Request(BrowserKind::Edge, kEdge, std::nullopt, fullScreen, c.monitors));
    ASSERT_TRUE(std::holds_alternative<BrowserCommandRefusal>(command)) << c.message;
    EXPECT_EQ(std::get<BrowserCommandRefusal>(command).message, c.message);
    // FullScreenRefusal gives the same answer from the monitor number and list alone, without a
    // whole window request; the two must keep the same wording.
    EXPECT_EQ(FullScreenRefusal(fullScreen, c.monitors), BrowserCommandRefusal{c.message});
  }
  EXPECT_EQ(FullScreenRefusal({2}, kTwoMonitors), std::nullopt);
  // Without a number there is nothing to look up, so an empty monitor list is no reason to refuse.
  EXPECT_EQ(FullScreenRefusal({}, {}), std::nullopt);
}

// The address becomes an argument of the browser, and in full screen it stands there bare, where
// one that begins with dashes would be read as a switch. Refused are an empty address, schemes
// other than the web's, and web addresses that contain a space, a line break or the control
// character 0x7f.
TEST(BrowserCommandLine, RefusesAPageAddressThatIsNoWebAddress) {
  for (const char* url : {"", "--remote-debugging-port=9222", "file:///C:/Windows/win.ini", "javascript:alert(1)",
                          "http://127.0.0.1:8080/ --kiosk", "http://127.0.0.1:8080/\n", "http://a\x7f"}) {
    BrowserWindowRequest request = Request(BrowserKind::Edge, kEdge, std::nullopt, BrowserFullScreen{}, kOneMonitor);
    // Request always fills in kPage, so the address under test replaces it afterwards.
    request.pageUrl = url;
    const auto command = BrowserCommandLine(request);
    ASSERT_TRUE(std::holds_alternative<BrowserCommandRefusal>(command)) << url;
    // The message quotes the address unchanged, control characters included.
    EXPECT_EQ(std::get<BrowserCommandRefusal>(command).message,
              "the page's address \"" + std::string(url) + "\" is not a web address");
  }
}

}  // namespace
}  // namespace mfi
