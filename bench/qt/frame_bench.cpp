// The CPU cost of one frame of the flight page drawn whole (DrawFrame's list:
// clear, the 43 drawing steps, end; then the renderer draws all of it) on the
// QPainter surface with the real artwork, over four moments of a flight,
// beside a floor measured in the same run: copying with memcpy as many pixels
// as the places of the frame's operations hold (the clear included). Frames
// and floors alternate, so both see the same machine.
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
#include <variant>
#include <vector>

#include "display/artwork_directories.h"
#include "bench/bench_stats.h"
#include "bench/qt/frames_option_main.h"
#include "bench/qt/flight_states.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "display/qt/list_renderer.h"
#include "display/qt/sector_geometry.h"
#include "display/qt/sprite_geometry.h"
#include "display/qt/surface_pixels.h"
#include "display/qt/text_styles.h"
#include "telemetry/telemetry_parser.h"

namespace mfi::bench {
namespace {

constexpr int kRounds = 250;

struct Moment {
  std::string_view name;
  FlightState state;
  std::size_t coveredBytes = 0;
};

double pixelsOf(const QRect& rect) { return static_cast<double>(rect.width()) * rect.height(); }

// The pixels the places of the list's operations hold, each as the renderer places it.
double placedPixels(const DrawList& list, SpriteGeometry& sprites, const TextStyles& texts) {
  double pixels = 0;
  for (const DrawOp& op : list.ops) {
    if (std::holds_alternative<ClearOp>(op)) pixels += double{kSurfaceWidth} * kSurfaceHeight;
    if (const auto* sprite = std::get_if<SpriteOp>(&op)) pixels += pixelsOf(sprites.place(sprite->sprite).area);
    if (const auto* text = std::get_if<TextOp>(&op)) pixels += pixelsOf(texts.textArea(text->renderer, text->x, text->y, text->text));
    if (const auto* box = std::get_if<BoxOp>(&op)) {
      pixels += pixelsOf(BoxArea(box->x1, box->y1, box->x2, box->y2, box->filled, box->thickness));
    }
    if (const auto* rect = std::get_if<RectOp>(&op)) pixels += pixelsOf(RectArea(rect->x, rect->y, rect->width, rect->height));
    if (const auto* sector = std::get_if<SectorOp>(&op)) pixels += pixelsOf(SectorArea(SectorOutline(*sector)));
  }
  return pixels;
}

int run(int framesOnly) {
  ListRenderer renderer(DefaultArtworkDirectories());
  renderer.openSurface();
  renderer.loadArtwork();  // the real pictures: a missing one ends the benchmark
  Canvas canvas;
  FlightPageSprites sprites = StartFlightPage(canvas);
  renderer.setFonts(canvas.Fonts());
  ArtworkPictures pictures;
  pictures.load(DefaultArtworkDirectories(), false);
  SpriteGeometry placing(pictures);
  TextStyles texts;
  texts.setFonts(canvas.Fonts());
  const auto drawFrame = [&](Moment& moment) {
    PageContext page{moment.state, canvas, sprites};
    renderer.drawWhole(DrawFrame(page, kFlightPage));
  };

  std::vector<Moment> moments;
  for (const NamedLine& named : kFlightMoments) {
    Moment moment{named.name, {}, 0};
    moment.state.setStartValues();
    Parse(named.line, moment.state);
    // Once before the measured rounds; this also warms the glyph caches.
    drawFrame(moment);
    moment.coveredBytes = static_cast<std::size_t>(placedPixels(canvas.list(), placing, texts)) * sizeof(std::uint32_t);
    moments.push_back(moment);
  }

  if (framesOnly > 0) {
    for (int k = 0; k < framesOnly; ++k) drawFrame(moments[static_cast<std::size_t>(k) % moments.size()]);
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
      const double frame = CpuMilliseconds([&] { drawFrame(moment); });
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
