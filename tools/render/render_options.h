#pragma once
// The command line of mfi-render.

#include <optional>
#include <string>
#include <vector>

namespace mfi::render {

struct RenderOptions {
  std::vector<std::string> lines;  // --line, in order
  std::optional<std::string> input;  // --input FILE, "-" for standard input
  int frames = 1;
  // The page marked as no longer fed, as the display marks it when telemetry stops.
  bool stale = false;
  bool printState = false;
  bool printOps = false;
  std::optional<std::string> pngPath;
  bool help = false;
  bool version = false;
};

inline constexpr const char* kUsage =
    "usage: mfi-render [--line TEXT]... [--input FILE|-] [--frames N] [--stale] [--state] [--ops] [--png FILE]\n"
    "       mfi-render --help | --version\n";

inline constexpr const char* kHelp =
    "Draws frames of the flight page without a window, from telemetry lines parsed as UDP datagrams.\n"
    "\n"
    "  --line TEXT     one arrival (repeatable, in order)\n"
    "  --input FILE|-  one arrival per line of FILE, or of standard input\n"
    "  --frames N      frames to run after the arrivals (default 1)\n"
    "  --stale         mark the page as no longer fed, as mfi --stale-after does\n"
    "  --state         print the flight state after the frames as JSON\n"
    "  --ops           print the last frame's drawing operations, one JSON object a line\n"
    "  --png FILE      write the last frame's 1024 x 650 picture\n"
    "  --version       print the version and exit\n"
    "  --help          print this help and exit\n"
    "\n"
    "Example: mfi-render --line \"1000 300 70 2 10 0 3 1 $\" --png page.png\n";

// None on bad arguments, and when there are none (nothing to do).
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments);

}  // namespace mfi::render
