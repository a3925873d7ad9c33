// The Mach tape's ticks.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <optional>

#include "display/calibration.h"
#include "display/conversions.h"

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

namespace cal = mfi::calibration;

TEST(SpeedArt, MachTicksStandAtTheTapesOwnRate) {
  const QImage tape = loadPicture("Mach_meter");
  constexpr int kTickRow = 28;
  for (double mach : {0.6, 1.0, 2.0, 2.5}) {
    // Mach 1 is the anchor: 0.6 is offset by -0.4 times the rate and 2.5 by 1.5 times it, so an
    // error in the rate shows more the farther a tick stands from Mach 1.
    const double column = cal::kMachTapeMach1Column + cal::kMachTapePixelsPerMach * (mach - 1);
    const int near = mfi::CheckedInt32(std::floor(column));
    const std::optional<double> tick = weightedMiddle(tape, false, kTickRow, near - 5, near + 5, whiteness);
    // Ends the test here, as an empty optional has no value to compare.
    ASSERT_TRUE(tick.has_value()) << mach;
    EXPECT_NEAR(*tick, column, 1.0) << mach;
  }
}

}  // namespace
}  // namespace mfi::test
