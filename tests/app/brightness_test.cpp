/*
 * Table-driven checks of the brightness steps and of the overlay alpha for a percentage, each
 * failure naming its input.
 */
#include "app/brightness.h"

#include <gtest/gtest.h>

#include <climits>

namespace mfi {
namespace {

TEST(Brightness, StepsByTenHeldFromTenToAHundred) {
  struct Case {
    int from;
    int brighter;
    int dimmer;
  };
  // Values between tens are not snapped: 35 gives 45 and 25, while 95 stops at 100 and 15 at 10.
  for (const Case& c : {Case{100, 100, 90}, Case{90, 100, 80}, Case{50, 60, 40}, Case{20, 30, 10}, Case{10, 20, 10},
                        Case{35, 45, 25}, Case{15, 25, 10}, Case{95, 100, 85}}) {
    EXPECT_EQ(BrighterPercent(c.from), c.brighter) << c.from;
    EXPECT_EQ(DimmerPercent(c.from), c.dimmer) << c.from;
  }
}

TEST(Brightness, DimmingLeavesTheChosenShareOfEachChannel) {
  struct Case {
    int percent;
    // Halves round up: 50 % leaves 127.5 of 255, so alpha is 128 and 127 stays.
    int alpha;
  };
  // 255 - alpha is the share of 255 that stays.
  for (const Case& c : {Case{100, 0}, Case{90, 26}, Case{50, 128}, Case{30, 179}, Case{10, 230},
                        // Outside the range, the nearest end of it.
                        Case{0, 230}, Case{-5, 230}, Case{INT_MIN, 230}, Case{150, 0}, Case{INT_MAX, 0}}) {
    EXPECT_EQ(DimmingAlpha(c.percent), c.alpha) << c.percent;
  }
}

}  // namespace
}  // namespace mfi
