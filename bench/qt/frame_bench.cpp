// The CPU cost of one frame of the flight page as the display runs it
// (DrawFrame: clear, the 43 drawing steps, end) on the QPainter surface with
// the real artwork, over four moments of a flight, beside a floor measured
// in the same run: copying with memcpy as many pixels as the frame's
// operations cover (the clear included). Frames and floors alternate, so
// both see the same machine.
//
//   frame_bench              prints "key value unit" lines
//   frame_bench --frames N   only draws N frames after the warm-up (for
//                            instruction counts under callgrind)

#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/qt/frames_option_main.h"
#include "bench/qt/coverage_canvas.h"
#include "bench/qt/flight_states.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "display/qt/qpainter_canvas.h"
#include "telemetry/telemetry_parser.h"

namespace mfi::bench {
namespace {

constexpr int kRounds = 250;

struct Moment {
  std::string_view name;
  FlightState state;
  std::size_t coveredBytes = 0;
};

int run(int framesOnly) {
  QPainterCanvas canvas(DefaultArtworkDirectories());
  canvas.OpenSurface();
  CoverageCanvas coverage(canvas);
  FlightPageSprites sprites = StartFlightPage(coverage);  // the real pictures: a missing one ends the benchmark

  std::vector<Moment> moments;
  for (const NamedLine& named : kFlightMoments) {
    Moment moment{named.name, {}, 0};
    moment.state.setStartValues();
    Parse(named.line, moment.state);
    // Once through the counting canvas; this also warms the glyph caches.
    PageContext page{moment.state, coverage, sprites};
    coverage.restart();
    DrawFrame(page, kFlightPage);
    moment.coveredBytes = static_cast<std::size_t>(coverage.coveredPixels()) * sizeof(std::uint32_t);
    moments.push_back(moment);
  }

  if (framesOnly > 0) {
    for (int k = 0; k < framesOnly; ++k) {
      Moment& moment = moments[static_cast<std::size_t>(k) % moments.size()];
      PageContext page{moment.state, canvas, sprites};
      DrawFrame(page, kFlightPage);
    }
    return 0;
  }

  std::size_t mostBytes = 0;
  for (const Moment& moment : moments) mostBytes = std::max(mostBytes, moment.coveredBytes);
  std::vector<unsigned char> from(mostBytes, 0x5A);
  std::vector<unsigned char> to(mostBytes);
  volatile unsigned char copied = 0;
  std::vector<double> frames;
  std::vector<double> floors;
  std::vector<std::vector<double>> perMoment(moments.size());
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t m = 0; m < moments.size(); ++m) {
      Moment& moment = moments[m];
      PageContext page{moment.state, canvas, sprites};
      const double frame = CpuMilliseconds([&] { DrawFrame(page, kFlightPage); });
      frames.push_back(frame);
      perMoment[m].push_back(frame);
      floors.push_back(CpuMilliseconds([&] {
        std::memcpy(to.data(), from.data(), moment.coveredBytes);
        copied = to[moment.coveredBytes - 1];
      }));
    }
  }

  double coveredPixels = 0;
  for (const Moment& moment : moments) coveredPixels += static_cast<double>(moment.coveredBytes / 4);
  PrintFigure("frames", static_cast<double>(frames.size()), "");
  PrintFigure("covered_pixels", coveredPixels / static_cast<double>(moments.size()), "px");
  PrintFigure("frame_median", Median(frames), "ms");
  PrintFigure("frame_p95", P95(frames), "ms");
  PrintFigure("floor_median", Median(floors), "ms");
  PrintFigure("floor_p95", P95(floors), "ms");
  PrintFigure("ratio", Median(frames) / Median(floors), "x");
  for (std::size_t m = 0; m < moments.size(); ++m) {
    const std::string key = "frame_median." + std::string(moments[m].name);
    PrintFigure(key.c_str(), Median(perMoment[m]), "ms");
  }
  return 0;
}

}  // namespace
}  // namespace mfi::bench

int main(int argc, char** argv) {
  return mfi::bench::RunWithFramesOption(argc, argv, "frame_bench", mfi::bench::run);
}
