// What a frame costs when only what changed is drawn (the renderer drawing a
// list's changes, as the display draws): the demo flight at 30 frames a
// second, each frame's list drawn both ways in turn by two renderers,
// partially and whole; and a
// picture that stands still. Process CPU time per frame; the pixels a
// partial frame drew. The demo runs once through its whole period.
//
//   redraw_bench              prints "key value unit" lines
//   redraw_bench --frames N   only draws N demo frames partially after the
//                             warm-up (for instruction counts under callgrind)

#include <QGuiApplication>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "display/artwork_directories.h"
#include "bench/bench_stats.h"
#include "bench/qt/frames_option_main.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "display/qt/list_renderer.h"
#include "tools/send/demo_flight.h"

namespace mfi::bench {
namespace {

constexpr double kFramesPerSecond = 30;
constexpr int kStillFrames = 300;
constexpr int kWarmUpFrames = 30;
// Where `--frames` starts: the climbing turn, where every instrument moves.
constexpr double kCountedFlightSeconds = 40;

// A renderer with the real artwork, its canvas, sprites and flight state,
// each list drawn whole or only where it changed.
class Display {
 public:
  explicit Display(bool partial) : renderer_(DefaultArtworkDirectories()), partial_(partial) {
    renderer_.openSurface();
    renderer_.loadArtwork();
    sprites_.emplace(StartFlightPage(canvas_));
    renderer_.setFonts(canvas_.Fonts());
  }

  void frame(const FlightState& arrived) {
    state_ = arrived;
    PageContext page{state_, canvas_, *sprites_};
    const DrawList& list = DrawFrame(page, kFlightPage);
    if (!partial_) {
      renderer_.drawWhole(list);
      return;
    }
    for (const QRect& rect : renderer_.drawChanges(list)) drawnPixels += static_cast<double>(rect.width()) * rect.height();
  }

  double drawnPixels = 0;

 private:
  Canvas canvas_;
  ListRenderer renderer_;
  bool partial_;
  std::optional<FlightPageSprites> sprites_;
  FlightState state_;
};

int run(int framesOnly) {
  const send::DemoFlight flight;
  const int demoFrames = static_cast<int>(std::floor(flight.period() * kFramesPerSecond));
  const auto arrivedAt = [&](int frame) { return flight.at(frame / kFramesPerSecond); };
  Display partial(true);
  for (int frame = 0; frame < kWarmUpFrames; ++frame) partial.frame(arrivedAt(frame));
  if (framesOnly > 0) {
    const int start = static_cast<int>(kCountedFlightSeconds * kFramesPerSecond);
    for (int frame = start; frame < start + framesOnly; ++frame) partial.frame(arrivedAt(frame));
    return 0;
  }

  Display whole(false);
  std::vector<double> partialFrames;
  std::vector<double> wholeFrames;
  partial.drawnPixels = 0;
  for (int frame = kWarmUpFrames; frame < kWarmUpFrames + demoFrames; ++frame) {
    const FlightState arrived = arrivedAt(frame);
    partialFrames.push_back(CpuMilliseconds([&] { partial.frame(arrived); }));
    wholeFrames.push_back(CpuMilliseconds([&] { whole.frame(arrived); }));
  }
  const double drawnPerFrame = partial.drawnPixels / demoFrames;

  std::vector<double> stillFrames;
  const FlightState standing = arrivedAt(0);
  partial.frame(standing);
  for (int frame = 0; frame < kStillFrames; ++frame) {
    stillFrames.push_back(CpuMilliseconds([&] { partial.frame(standing); }));
  }

  PrintFigure("demo_frames", demoFrames, "");
  PrintFigure("demo_partial_median", Median(partialFrames), "ms");
  PrintFigure("demo_partial_p95", P95(partialFrames), "ms");
  PrintFigure("demo_whole_median", Median(wholeFrames), "ms");
  PrintFigure("demo_whole_p95", P95(wholeFrames), "ms");
  PrintFigure("demo_drawn_pixels_per_frame", drawnPerFrame, "px");
  PrintFigure("still_partial_median", Median(stillFrames), "ms");
  return 0;
}

}  // namespace
}  // namespace mfi::bench

int main(int argc, char** argv) {
  return mfi::bench::RunWithFramesOption(argc, argv, "redraw_bench", mfi::bench::run);
}
