// mfi-render: frames of the flight page without a window. Arrivals are parsed
// exactly as UDP datagrams are, then frames run as the display runs them;
// the state, the last frame's operations and its picture can be printed.

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "display/artwork_directories.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "display/qt/list_renderer.h"
#include "project_version.h"
#include "telemetry/telemetry_intake.h"
#include "tools/render/render_options.h"

namespace {

using namespace mfi;

// Feeds each line to `intake` as one arrival, empty lines included; false means the file could not
// be opened.
bool readArrivals(const std::string& path, TelemetryIntake& intake) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) return false;
    in = &file;
  }
  std::string line;
  while (std::getline(*in, line)) {
    // getline removes only the LF, so the CR of a CRLF file is taken off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    intake.take(line);
  }
  return true;
}

void printState(const FlightState& state, int currentPage) {
  std::string json = "{";
  char number[40];
  for (int k = 1; k <= FlightState::kFieldCount; ++k) {
    std::snprintf(number, sizeof number, "%.17g", state.field(k));
    json.append("\"").append(kFlightStateFields[static_cast<std::size_t>(k - 1)].name).append("\":").append(number).append(",");
  }
  json += "\"CurrentPage\":" + std::to_string(currentPage) + "}";
  std::puts(json.c_str());
}

void printOps(const DrawList& list) {
  for (const DrawOp& op : list.ops) std::puts(OpToJson(op).c_str());
}

// The last frame's picture, drawn whole as it stands (a frame broken off
// leaves its picture broken off).
bool writePicture(const Canvas& canvas, const std::string& path) {
  ListRenderer renderer(DefaultArtworkDirectories());
  renderer.allowPlaceholders(true);
  try {
    renderer.openSurface();
    renderer.loadArtwork();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mfi-render: %s\n", error.what());
    return false;
  }
  renderer.setFonts(canvas.Fonts());
  renderer.drawWhole(canvas.list());
  if (renderer.surface().save(QString::fromStdString(path), "PNG")) return true;
  std::fprintf(stderr, "mfi-render: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::optional<render::RenderOptions> options = render::ParseRenderOptions(arguments);
  if (!options) {
    std::fputs(render::kUsage, stderr);
    return 2;
  }
  if (options->help) {
    std::printf("%s\n%s", render::kUsage, render::kHelp);
    return 0;
  }
  if (options->version) {
    std::printf("mfi-render %s\n", kProjectVersion);
    return 0;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  FlightState state;
  state.setStartValues();
  const int currentPage = kFlightPage;
  TelemetryIntake intake(state);
  for (const std::string& line : options->lines) intake.take(line);
  if (options->input && !readArrivals(*options->input, intake)) {
    std::fprintf(stderr, "mfi-render: cannot read %s\n", options->input->c_str());
    return 1;
  }

  Canvas canvas;
  FlightPageSprites sprites = StartFlightPage(canvas);
  PageContext page{state, canvas, sprites};

  // The window stands still here: no height lock, no pause; the fade is reported.
  for (int frame = 0; frame < options->frames; ++frame) {
    const DrawList& list = DrawFrame(page, currentPage, options->stale);
    if (const std::optional<std::string_view> error = list.error()) {
      std::fprintf(stderr, "mfi-render: frame %d: %.*s\n", frame + 1, static_cast<int>(error->size()), error->data());
    }
  }

  if (options->printState) printState(state, currentPage);
  if (options->printOps) printOps(canvas.list());
  if (options->pngPath && !writePicture(canvas, *options->pngPath)) return 1;
  return 0;
}
