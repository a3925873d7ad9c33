// mfi-render: frames of the flight page without a window. Arrivals are parsed
// exactly as UDP datagrams are, then frames run as the display runs them;
// the state, the last frame's operations and its picture can be printed.

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "display/display_setup.h"
#include "display/frame.h"
#include "display/qt/qpainter_canvas.h"
#include "display/recording_canvas.h"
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
    // Seventeen significant digits are enough to read the same double back.
    std::snprintf(number, sizeof number, "%.17g", state.field(k));
    // Fields count from 1 and the name array from 0. The comma left after the last field is
    // followed by CurrentPage, which closes the object.
    json.append("\"").append(kFlightStateFieldNames[static_cast<std::size_t>(k - 1)]).append("\":").append(number).append(",");
  }
  json += "\"CurrentPage\":" + std::to_string(currentPage) + "}";
  std::puts(json.c_str());
}

// The last frame's operations, with its fade where the frame works it out:
// right after smoothing is switched on.
void printOps(const std::vector<RecordedOp>& ops, const Frame& frame) {
  for (const RecordedOp& op : ops) {
    std::puts(OpToJson(op).c_str());
    if (std::holds_alternative<SmoothingOp>(op) && frame.opacity) std::puts(OpToJson(OpacityOp{*frame.opacity}).c_str());
  }
}

}  // namespace

// Exits with 2 for a bad command line and 1 when the input, the start of the page or the picture
// fails. Results go to stdout and errors to stderr, so the JSON can be piped.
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
  // Qt chooses its platform plugin while the application object is built, so this must come before
  // it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  FlightState state;
  state.setStartValues();
  const int currentPage = kFlightPage;
  TelemetryIntake intake(state);
  // The --line texts go in before the --input ones, wherever the options stood on the command
  // line.
  for (const std::string& line : options->lines) intake.take(line);
  if (options->input && !readArrivals(*options->input, intake)) {
    std::fprintf(stderr, "mfi-render: cannot read %s\n", options->input->c_str());
    return 1;
  }

  QPainterCanvas painterCanvas(DefaultArtworkDirectories());
  painterCanvas.allowPlaceholders(true);
  // The painter canvas is attached, and its surface opened, only when a picture is wanted.
  RecordingCanvas recorder(options->pngPath ? &painterCanvas : nullptr);
  FlightPageSprites sprites;
  try {
    if (options->pngPath) painterCanvas.OpenSurface();
    sprites = StartFlightPage(recorder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mfi-render: %s\n", error.what());
    return 1;
  }
  PageContext page{state, recorder, sprites};

  // The window stands still here: no height lock, no pause; the fade is reported.
  Frame last;
  for (int frame = 0; frame < options->frames; ++frame) {
    // Emptied before each frame, so that after the loop only the last frame's operations are left
    // for --ops.
    recorder.clearOps();
    last = DrawFrame(page, currentPage, options->stale);
    // A frame's error is reported and recorded, but the remaining frames still run and the exit
    // code does not change.
    if (last.error) {
      recorder.recordError(*last.error);
      std::fprintf(stderr, "mfi-render: frame %d: %s\n", frame + 1, last.error->c_str());
    }
  }

  if (options->printState) printState(state, currentPage);
  if (options->printOps) printOps(recorder.ops(), last);
  if (options->pngPath && !painterCanvas.surface().save(QString::fromStdString(*options->pngPath), "PNG")) {
    std::fprintf(stderr, "mfi-render: cannot write %s\n", options->pngPath->c_str());
    return 1;
  }
  return 0;
}
