// The slip ball at rest in its tube.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

// --- The slip ball at rest ------------------------------------------------------

TEST(SlipBall, RestsBetweenTheTubesMiddleLines) {
  // Ball sprite at (399, 160), turning about its top centre; tube at (356, 340).
  const QImage ball = loadPicture("Ball");
  const QImage tube = loadPicture("Slide_ball");
  int left = ball.width();
  int right = -1;
  for (int x = 0; x < ball.width(); ++x) {
    if (alphaAt(ball, x, 194) > 128) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  const int ballRow = 194 + 160 - 340;  // the ball's middle row, in the tube picture
  // The white lines either side, the lavender tube between them and the ball.
  const auto brightness = [&](int screenX) { return qGray(tube.pixel(screenX - 356, ballRow)); };
  EXPECT_GT(brightness(399 + left - 1), 215);
  EXPECT_GT(brightness(399 + right + 1), 215);
  EXPECT_LT(brightness(399 + (left + right) / 2), 200);
  EXPECT_LT(brightness(399 + left - 5), 200);
  EXPECT_LT(brightness(399 + right + 5), 200);
}

}  // namespace
}  // namespace mfi::test
