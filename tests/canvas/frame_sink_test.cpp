#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace mfi::test {
namespace {

// The window keeps the frames it is handed without copying their pixels: a
// kept frame must not change while later frames draw, end or break off.
TEST(FrameSink, AKeptFrameStaysAsItWasWhileLaterFramesDraw) {
  auto canvas = openCanvas({});
  QImage kept;
  canvas->setFrameSink([&](const QImage& surface, const QRegion&) { kept = surface; });
  canvas->DrawBox(10, 10, 40, 40, 1, 0, 0, 255, 0);
  canvas->EndFrame();
  const QImage first = kept;
  const QImage expected = kept.copy();

  // Broken off by an error before its end.
  canvas->ClearFrame(255, 255, 255, 255);
  canvas->BeginFrame();
  canvas->DrawBox(0, 0, 100, 100, 1, 0, 255, 0, 0);
  EXPECT_TRUE(sameImage(kept, expected));

  // A whole frame after it.
  canvas->ClearFrame(255, 255, 255, 255);
  canvas->BeginFrame();
  canvas->DrawBox(20, 20, 60, 60, 1, 0, 0, 0, 255);
  canvas->EndFrame();
  EXPECT_TRUE(sameImage(first, expected));
  EXPECT_EQ(kept.pixel(50, 50), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace mfi::test
