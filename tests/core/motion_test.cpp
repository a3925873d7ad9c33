#include "display/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/frame_error.h"
#include "display/motion_table.h"

namespace mfi {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A limited linear motion and a table motion, the two shapes every
// instrument's motion takes.
constexpr Motion kLimitedLine{.factor = 2, .offset = -1, .min = -5, .max = 7};
constexpr Motion kSquareTable{.table = [](double x) { return x * x; }, .min = 0, .max = 50};

TEST(Motion, CurveThenLimits) {
  const struct {
    const Motion* motion;
    double value;
    double position;
  } cases[] = {
      {&kLimitedLine, 3, 5},   {&kLimitedLine, 4, 7},  {&kLimitedLine, 100, 7}, {&kLimitedLine, -2, -5},
      {&kLimitedLine, -1, -3}, {&kSquareTable, 3, 9},  {&kSquareTable, -3, 9},  {&kSquareTable, 8, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.motion->Position(c.value), c.position) << c.value;
    EXPECT_EQ(SpriteField(*c.motion, c.value), static_cast<float>(c.position)) << c.value;
  }
  EXPECT_TRUE(std::isnan(kLimitedLine.Position(kNaN)));
}

// Without an offset nothing is added, so a negative zero keeps its sign.
TEST(Motion, UnlimitedIdentityPassesTheValueThroughUnchanged) {
  EXPECT_TRUE(std::signbit(motions::kAircraftSymbol.Curve(-0.0)));
  EXPECT_EQ(motions::kAircraftSymbol.Curve(-1e300), -1e300);
}

// The limits act on the value as stored in single precision.
TEST(Motion, SpriteFieldLimitsTheStoredValue) {
  constexpr Motion kNearLimit{.max = 1};
  EXPECT_EQ(SpriteField(kNearLimit, 1 + 1e-12), 1.0f);
  EXPECT_THROW(SpriteField(motions::kAngleOfAttackPointer, kNaN), FrameError);
}

}  // namespace
}  // namespace mfi
