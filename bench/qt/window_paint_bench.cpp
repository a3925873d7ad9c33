// What the window's paint costs with the dimmer and with the screen alone:
// a whole window and a tenth of it (about what changes from frame to frame
// in flight), at full brightness and dimmed, the page stretched to 1024 x 640
// and the screen alone at 874 x 500.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "app/bezel_layout.h"
#include "app/picture_view.h"
#include "display/drawing_values.h"

namespace {

QImage Picture() {
  QImage picture(mfi::kSurfaceWidth, mfi::kSurfaceHeight, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  }
  return picture;
}

// range(0): 1 for the screen alone; range(1): the brightness; range(2): 1 for a tenth of the window.
void Paint(benchmark::State& bench) {
  const bool screenOnly = bench.range(0) == 1;
  const QRect part = screenOnly ? mfi::kBezelScreenArea : QRect(0, 0, mfi::kSurfaceWidth, mfi::kSurfaceHeight);
  const QSize window = screenOnly ? QSize(874, 500) : QSize(1024, 640);
  mfi::PictureView view(part, false);
  view.setBrightnessPercent(static_cast<int>(bench.range(1)));
  const QRegion region = bench.range(2) == 1 ? QRegion(300, 100, 320, 200) : QRegion(QRect(QPoint(0, 0), window));
  const QImage picture = Picture();
  QImage shown(window, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : bench) {
    QPainter painter(&shown);
    view.paint(painter, region, window, picture);
    painter.end();
    benchmark::DoNotOptimize(shown.constBits());
  }
  bench.SetItemsProcessed(bench.iterations());
  bench.SetLabel("paints");
}
BENCHMARK(Paint)->ArgNames({"screen_only", "percent", "tenth"})->ArgsProduct({{0, 1}, {100, 30}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
