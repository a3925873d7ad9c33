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

#include "display/display_setup.h"
#include "display/frame.h"
#include "display/frame_error.h"
#include "display/qt/qpainter_canvas.h"
#include "display/recording_canvas.h"
#include "telemetry/telemetry_intake.h"
#include "tools/render/render_options.h"

namespace {

using namespace mfi;

// The window stands still here: no height lock, no pause; the fade is reported.
class ReportingWindow : public FrameWindow {
 public:
  explicit ReportingWindow(RecordingCanvas& recorder) : recorder_(recorder) {}
  int outerWidth() const override { return kSurfaceWidth; }
  void setOuterHeight(int) override {}
  void setOpacity(int opacity) override { recorder_.recordOpacity(opacity); }
  void pauseThenDraw(std::chrono::milliseconds, const std::function<void()>& draw) override { draw(); }

 private:
  RecordingCanvas& recorder_;
};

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
    json += "\"" + std::string(kFlightStateFieldNames[static_cast<std::size_t>(k - 1)]) + "\":" + number + ",";
  }
  json += "\"CurrentPage\":" + std::to_string(currentPage) + "}";
  std::puts(json.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::optional<render::RenderOptions> options = render::ParseRenderOptions(arguments);
  if (!options) {
    std::fputs(render::kUsage, stderr);
    return 2;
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

  QPainterCanvas painterCanvas(DefaultArtworkDirectories());
  painterCanvas.allowPlaceholders(true);
  RecordingCanvas recorder(options->pngPath ? &painterCanvas : nullptr);
  try {
    if (options->pngPath) painterCanvas.OpenSurface();
    recorder.LoadArtwork();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mfi-render: %s\n", error.what());
    return 1;
  }
  SetUpTextRenderers(recorder);
  FlightPageSprites sprites = CreateSprites(recorder);
  PageContext page{state, recorder, sprites};
  ReportingWindow window(recorder);

  for (int frame = 0; frame < options->frames; ++frame) {
    recorder.clearOps();
    try {
      RunFrame(window, page, currentPage);
    } catch (const FrameError& error) {
      recorder.recordError(error.what());
      std::fprintf(stderr, "mfi-render: frame %d: %s\n", frame + 1, error.what());
    }
  }

  if (options->printState) printState(state, currentPage);
  if (options->printOps) {
    for (const RecordedOp& op : recorder.ops()) std::puts(OpToJson(op).c_str());
  }
  if (options->pngPath && !painterCanvas.surface().save(QString::fromStdString(*options->pngPath), "PNG")) {
    std::fprintf(stderr, "mfi-render: cannot write %s\n", options->pngPath->c_str());
    return 1;
  }
  return 0;
}
