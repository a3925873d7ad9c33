// The load factor scale's marks.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <optional>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/display_setup.h"
#include "display/canvas.h"

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

namespace cal = mfi::calibration;

TEST(LeftScalesArt, LoadFactorMarksStandWhereThePointersMiddleComes) {
  mfi::Canvas canvas;
  const mfi::FlightPageSprites sprites = mfi::StartFlightPage(canvas);
  const QImage scale = loadPicture("G_meter");
  constexpr int kLongTickColumn = 47;
  for (double n : {0.0, 1.0, 9.0}) {
    // The pointer's Y, the curve's offset for n and the pointer's middle row add up to a screen
    // row; taking off the scale's Y makes it a row of the picture, which holds only while both are
    // drawn unscaled.
    const double row = sprites.loadFactor.G_meter_arrow.Y + cal::kLoadFactorPointerOffset(n) +
                       cal::kLoadFactorPointerMiddleRow - sprites.loadFactor.G_meter.Y;
    const int near = mfi::CheckedInt32(std::floor(row));
    // Nine rows are weighed, so another dark mark among them would pull the middle off; with
    // nothing dark there the result is empty.
    const std::optional<double> mark = weightedMiddle(scale, true, kLongTickColumn, near - 4, near + 4, darkness);
    ASSERT_TRUE(mark.has_value()) << n;
    EXPECT_NEAR(*mark, row, 1.0) << n;
  }
}

}  // namespace
}  // namespace mfi::test
