/*
 * Checks which coordinates make a canvas operation throw FrameError and which are merely off the
 * surface. A table pairs each operation with the outcome expected, and the loop runs each on a
 * canvas of its own. The throw has to come from the drawing call itself, before the list is
 * rendered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "canvas_fixture.h"
#include "display/frame_error.h"

namespace mfi::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One operation and its outcome. The sprite passed to draw already has a picture; cases that draw
// rectangles or sectors ignore it.
struct OperationCase {
  const char* what;
  std::function<void(DrawnCanvas&, Sprite&)> draw;
  bool raises;
};

TEST(FrameError, CoordinatesBeyondThirtyTwoBitsOrNotNumbersRaiseIt) {
  // The limit is that of a signed 32-bit integer, 2147483647: 3e9 is past it and 2e9 is not. As a
  // float, -2147483649 rounds to -2147483648, which still fits, hence the doubling. A radius of
  // 1e300 is accepted, unlike one that is not a number.
  const OperationCase cases[] = {
      {"sprite Y + OffsetY", [](DrawnCanvas& c, Sprite& s) { s.OffsetY = 3e9f; c.DrawSprite(s); }, true},
      {"sprite X", [](DrawnCanvas& c, Sprite& s) { s.X = -2147483649.0f * 2; c.DrawSprite(s); }, true},
      {"sprite X NaN", [](DrawnCanvas& c, Sprite& s) { s.X = static_cast<float>(kNaN); c.DrawSprite(s); }, true},
      {"sprite angle NaN", [](DrawnCanvas& c, Sprite& s) { s.Angle = static_cast<float>(kNaN); c.DrawSprite(s); },
       true},
      {"rect x", [](DrawnCanvas& c, Sprite&) { c.FillRect(0xFF000000u, 1e10, 0, 4, 4); }, true},
      {"rect width", [](DrawnCanvas& c, Sprite&) { c.FillRect(0xFF000000u, 0, 0, kInfinity, 4); }, true},
      {"sector centre", [](DrawnCanvas& c, Sprite&) { c.FillSector(0xFF000000u, 1, 1e10, 0, 10, 0, 90); }, true},
      {"sector radius NaN", [](DrawnCanvas& c, Sprite&) { c.FillSector(0xFF000000u, 1, 0, 0, kNaN, 0, 90); }, true},
      {"sector angle", [](DrawnCanvas& c, Sprite&) { c.FillSector(0xFF000000u, 1, 0, 0, 10, kInfinity, 90); }, true},
      {"sprite far below, within 32 bits", [](DrawnCanvas& c, Sprite& s) { s.OffsetY = 2e9f; c.DrawSprite(s); },
       false},
      {"turned sprite far right",
       [](DrawnCanvas& c, Sprite& s) { s.X = 2e9f; s.Angle = 30; c.DrawSprite(s); }, false},
      {"sector far away", [](DrawnCanvas& c, Sprite&) { c.FillSector(0xFF000000u, 1, -2e9, 2e9, 1e300, 0, 90); },
       false},
  };
  for (const OperationCase& c : cases) {
    auto canvas = openCanvas({});
    Sprite sprite;
    sprite.Image = canvas->FindImage("Alt_KM");
    if (c.raises) {
      EXPECT_THROW(c.draw(*canvas, sprite), FrameError) << c.what;
    } else {
      EXPECT_NO_THROW(c.draw(*canvas, sprite)) << c.what;
      // Not throwing is not enough: an accepted operation this far out must also leave each pixel
      // at the background colour.
      EXPECT_TRUE(sameImage(finishedSurface(*canvas), backgroundImage())) << c.what;
    }
  }
}

}  // namespace
}  // namespace mfi::test
