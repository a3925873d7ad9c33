#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "display/frame_error.h"

namespace mfi::test {
namespace {

// An output may keep a finished frame without copying its pixels: a kept
// frame must not change while later frames draw, end or break off.
TEST(KeptFrame, StaysAsItWasWhileLaterFramesDraw) {
  auto canvas = openCanvas({});
  canvas->DrawBox(10, 10, 40, 40, 1, 0, 0, 255, 0);
  canvas->EndFrame();
  QImage kept = canvas->surface();
  const QImage first = kept;
  const QImage expected = kept.copy();

  // Broken off by an error before its end.
  canvas->StartList();
  canvas->ClearFrame(255, 255, 255, 255);
  canvas->BeginFrame();
  canvas->DrawBox(0, 0, 100, 100, 1, 0, 255, 0, 0);
  canvas->BreakOff("Range check error");
  canvas->surface();
  EXPECT_TRUE(sameImage(kept, expected));

  // A whole frame after it.
  canvas->StartList();
  canvas->ClearFrame(255, 255, 255, 255);
  canvas->BeginFrame();
  canvas->DrawBox(20, 20, 60, 60, 1, 0, 0, 0, 255);
  canvas->EndFrame();
  kept = canvas->surface();
  EXPECT_TRUE(sameImage(first, expected));
  EXPECT_EQ(kept.pixel(50, 50), qRgb(0, 0, 255));
}

// A painter whose next new surface is refused, as when the memory for one is
// not to be had.
class RefusingPainter : public SurfacePainter {
 public:
  void refuseNextSurface() { refuse_ = true; }

 protected:
  QImage newSurface() const override {
    if (!refuse_) return SurfacePainter::newSurface();
    refuse_ = false;
    return QImage();
  }

 private:
  mutable bool refuse_ = false;
};

// While an output keeps the last frame, each frame needs a new surface.
// One that cannot be had ends that frame with an error for the report; the
// next frame draws as usual.
TEST(KeptFrame, AFrameWithoutANewSurfaceFailsAndTheNextOneDraws) {
  auto refusing = std::make_unique<RefusingPainter>();
  RefusingPainter& painter = *refusing;
  DrawnCanvas canvas(std::vector<std::string>{}, std::move(refusing));
  canvas.ClearFrame(255, 255, 255, 255);
  canvas.BeginFrame();
  canvas.EndFrame();
  QImage kept = canvas.surface();

  painter.refuseNextSurface();
  try {
    canvas.surface();
    ADD_FAILURE() << "no error";
  } catch (const FrameError& error) {
    EXPECT_STREQ(error.what(), "Out of memory");
  }

  canvas.StartList();
  canvas.ClearFrame(255, 255, 255, 255);
  canvas.BeginFrame();
  canvas.DrawBox(20, 20, 60, 60, 1, 0, 0, 0, 255);
  canvas.EndFrame();
  kept = canvas.surface();
  EXPECT_EQ(kept.pixel(50, 50), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace mfi::test
