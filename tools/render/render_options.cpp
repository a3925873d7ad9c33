/*
 * Turns the argument list into a RenderOptions in one pass from left to right, and gives none at
 * the first argument it cannot place. An option that takes a value consumes the next argument
 * whatever it looks like, so "--line --help" records the text "--help".
 */
#include "tools/render/render_options.h"

#include "telemetry/number_text.h"


namespace mfi::render {

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  RenderOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // An option left last without its value matches no branch below and ends in the refusal, as
    // does a second --input or --png; a repeated --frames replaces the earlier one.
    const bool hasValue = i + 1 < arguments.size();
    if (option == "--help") {
      options.help = true;
    } else if (option == "--version") {
      options.version = true;
    } else if (option == "--state") {
      options.printState = true;
    } else if (option == "--stale") {
      options.stale = true;
    } else if (option == "--ops") {
      options.printOps = true;
    } else if (option == "--line" && hasValue) {
      options.lines.push_back(arguments[++i]);
    } else if (option == "--input" && hasValue && !options.input) {
      options.input = arguments[++i];
    } else if (option == "--png" && hasValue && !options.pngPath) {
      options.pngPath = arguments[++i];
    } else if (option == "--frames" && hasValue) {
      const std::optional<int> frames = NumberFromText<int>(arguments[++i]);
      if (!frames || *frames < 1) return std::nullopt;
      options.frames = *frames;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace mfi::render
