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
  bool printState = false;
  bool printOps = false;
  std::optional<std::string> pngPath;
};

inline constexpr const char* kUsage =
    "usage: mfi-render [--line TEXT]... [--input FILE|-] [--frames N] [--state] [--ops] [--png FILE]\n";

// None on bad arguments.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments);

}  // namespace mfi::render
