#include "display/conversions.h"

#include <gtest/gtest.h>

#include <limits>

#include "display/frame_error.h"

namespace mfi {
namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Half a unit in the last place above the largest float: from here on,
// rounding to nearest gives infinity.
constexpr double kOverflowFrom = 340282356779733661637539395458142568448.0;

TEST(Single, RoundsToNearestAndGivesInfinityBeyondTheRange) {
  const struct {
    double value;
    float stored;
  } cases[] = {
      {1.5, 1.5f},
      {1e39, kInfinity},
      {-1e39, -kInfinity},
      {1e300, kInfinity},
      {std::numeric_limits<double>::infinity(), kInfinity},
      {-std::numeric_limits<double>::infinity(), -kInfinity},
      {static_cast<double>(kLargest), kLargest},
      {3.4028235e38, kLargest},  // above the largest float, nearer to it than to infinity
      {-3.4028235e38, -kLargest},
      {3.4028236e38, kInfinity},
      {kOverflowFrom, kInfinity},
      {-kOverflowFrom, -kInfinity},
  };
  for (const auto& c : cases) EXPECT_EQ(Single(c.value), c.stored) << c.value;
}

TEST(Single, NotANumberRaisesFrameError) {
  EXPECT_THROW(Single(std::numeric_limits<double>::quiet_NaN()), FrameError);
}

}  // namespace
}  // namespace mfi
