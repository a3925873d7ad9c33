#include "windowless/browser_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace mfi {

namespace {

// The page shows the picture at the proportions of the display's own
// window, 1.6 wide to 1 high (8 to 5), letterboxed within any other.
constexpr std::int64_t kPageWidthParts = 8;
constexpr std::int64_t kPageHeightParts = 5;
// The width the display's own window falls back to without settings.
constexpr int kFallbackBrowserWidth = 1024;

// What keeps the display's fresh profile quiet: no first-run pages, no
// question about the default browser, no offer to restore pages or to
// translate the page, and (on Linux) no password keyring to unlock.
constexpr std::array<std::string_view, 5> kQuietProfileSwitches = {
    "--no-first-run",
    "--no-default-browser-check",
    "--hide-crash-restore-bubble",
    "--disable-features=Translate",
    "--password-store=basic",
};
// Edge's kiosk mode is a full-screen one only when asked for by its type.
constexpr std::string_view kEdgeFullScreenKiosk = "--edge-kiosk-type=fullscreen";

// A rectangle in 64 bits: the settings may put a window anywhere in 32.
struct Area {
  std::int64_t left;
  std::int64_t top;
  std::int64_t width;
  std::int64_t height;
};

Area AreaOf(const MonitorArea& monitor) { return {monitor.left, monitor.top, monitor.width, monitor.height}; }

bool Overlap(const Area& a, const Area& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The nearest start inside the area; a size larger than the area starts at its start.
std::int64_t Inside(std::int64_t start, std::int64_t size, std::int64_t areaStart, std::int64_t areaSize) {
  return std::max(areaStart, std::min(start, areaStart + areaSize - size));
}

// The width held as the display's own window holds it: from the narrowest
// useful one to twice the widest monitor.
std::int64_t HeldWidth(std::int64_t width, const std::vector<MonitorArea>& monitors) {
  std::int64_t widest = 0;
  for (const MonitorArea& monitor : monitors) widest = std::max<std::int64_t>(widest, monitor.width);
  const std::int64_t widestAllowed =
      widest == 0 ? kWidestBrowserWindow : std::max<std::int64_t>(2 * widest, kNarrowestBrowserWindow);
  return std::clamp<std::int64_t>(width, kNarrowestBrowserWindow, widestAllowed);
}

// The page's height scaled from the outer width, to the nearest pixel, and
// the title bar above it.
std::int64_t WindowHeight(std::int64_t outerWidth) {
  return (outerWidth * kPageHeightParts + kPageWidthParts / 2) / kPageWidthParts + kBrowserTitleBarHeight;
}

struct Position {
  std::int64_t left;
  std::int64_t top;
};

struct Size {
  std::int64_t width;
  std::int64_t height;
};

// What the command line says of the window's place; what it leaves out the
// browser and the window manager choose.
struct Placement {
  std::optional<Position> at;
  std::optional<Size> size;
};

Placement WindowPlacement(const BrowserWindowRequest& request) {
  const std::vector<MonitorArea>& monitors = request.monitors;
  const std::int64_t width = HeldWidth(request.place ? request.place->outerWidth : kFallbackBrowserWidth, monitors);
  const Size size{width, WindowHeight(width)};
  if (monitors.empty()) {
    if (!request.place) return {std::nullopt, size};
    return {Position{request.place->left, request.place->top}, size};
  }
  const Area primary = AreaOf(monitors.front());
  if (!request.place) {
    // Centred on the primary monitor, never above or left of the desktop's origin.
    return {Position{std::max<std::int64_t>(0, primary.left + (primary.width - size.width) / 2),
                     std::max<std::int64_t>(0, primary.top + (primary.height - size.height) / 2)},
            size};
  }
  const Area window{request.place->left, request.place->top, size.width, size.height};
  if (std::any_of(monitors.begin(), monitors.end(),
                  [&](const MonitorArea& monitor) { return Overlap(window, AreaOf(monitor)); })) {
    return {Position{window.left, window.top}, size};
  }
  // A window off every monitor would be lost: it comes onto the primary one.
  return {Position{Inside(window.left, window.width, primary.left, primary.width),
                   Inside(window.top, window.height, primary.top, primary.height)},
          size};
}

std::string MonitorNumbers(const std::vector<MonitorArea>& monitors) {
  std::string numbers;
  for (std::size_t number = 1; number <= monitors.size(); ++number) {
    if (!numbers.empty()) numbers += ", ";
    numbers += std::to_string(number);
  }
  return numbers;
}

// The monitor a kiosk window fills, nothing when none is known; the one
// asked for is there.
std::optional<MonitorArea> KioskMonitor(const BrowserFullScreen& fullScreen, const std::vector<MonitorArea>& monitors) {
  if (monitors.empty()) return std::nullopt;
  return monitors[fullScreen.monitor ? static_cast<std::size_t>(*fullScreen.monitor - 1) : 0];
}

// An address of the display's own server: a web address with nothing in it
// that a command line or the browser could take for something else.
bool IsPageAddress(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code <= ' ' || code == 0x7f;
  });
}

std::string Pair(std::string_view name, std::int64_t first, std::int64_t second) {
  return std::string(name) + std::to_string(first) + "," + std::to_string(second);
}

}  // namespace

std::optional<BrowserCommandRefusal> FullScreenRefusal(const BrowserFullScreen& fullScreen,
                                                       const std::vector<MonitorArea>& monitors) {
  if (!fullScreen.monitor) return std::nullopt;
  const int number = *fullScreen.monitor;
  if (monitors.empty()) {
    return BrowserCommandRefusal{"no monitor " + std::to_string(number) +
                                 ": this system does not tell which monitors there are; --fullscreen alone "
                                 "fills the screen the browser opens on"};
  }
  if (number < 1 || static_cast<std::size_t>(number) > monitors.size()) {
    return BrowserCommandRefusal{"no monitor " + std::to_string(number) + " (monitors: " + MonitorNumbers(monitors) +
                                 ")"};
  }
  return std::nullopt;
}

std::variant<std::vector<std::string>, BrowserCommandRefusal> BrowserCommandLine(const BrowserWindowRequest& request) {
  if (!IsPageAddress(request.pageUrl)) {
    return BrowserCommandRefusal{"the page's address \"" + request.pageUrl + "\" is not a web address"};
  }
  std::vector<std::string> arguments{request.program};
  Placement placement;
  if (request.fullScreen) {
    if (std::optional<BrowserCommandRefusal> refusal = FullScreenRefusal(*request.fullScreen, request.monitors)) {
      return *refusal;
    }
    // The kiosk window fills the monitor its window is placed on.
    if (const std::optional<MonitorArea> chosen = KioskMonitor(*request.fullScreen, request.monitors)) {
      placement = {Position{chosen->left, chosen->top}, Size{chosen->width, chosen->height}};
    }
    arguments.emplace_back("--kiosk");
    if (request.kind == BrowserKind::Edge) arguments.emplace_back(kEdgeFullScreenKiosk);
  } else {
    placement = WindowPlacement(request);
    arguments.push_back("--app=" + request.pageUrl);
  }
  if (placement.at) arguments.push_back(Pair("--window-position=", placement.at->left, placement.at->top));
  if (placement.size) arguments.push_back(Pair("--window-size=", placement.size->width, placement.size->height));
  arguments.push_back("--user-data-dir=" + request.userDataFolder);
  arguments.insert(arguments.end(), kQuietProfileSwitches.begin(), kQuietProfileSwitches.end());
  // A kiosk takes its page as the last argument; the address cannot pass for a switch.
  if (request.fullScreen) arguments.push_back(request.pageUrl);
  return arguments;
}

}  // namespace mfi
