/*
 * Checks the vertical speed needle's angle and the readout's text. Each case restarts the list,
 * because the helpers used here expect exactly one needle or one text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/vertical_speed.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

using VerticalSpeed = PageFixture;

TEST_F(VerticalSpeed, NeedleIsHeldToTheEndsOfTheScale) {
  // Speed 0 lies at -89 and the angle is held between -175 and -5. The pairs 18.26 and 18.27,
  // -18.6 and -18.7 sit on both sides of where holding starts.
  const struct {
    double speed;
    double angle;
  } cases[] = {{0, -89},        {10, -43},      {-10, -135},     {25, -5},        {-25, -175},
               {18.26, -5.004}, {18.27, -5},    {-18.6, -174.56}, {-18.7, -175}, {1e30, -5}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.VerticalSpeed = c.speed;
    vertical_speed::DrawScaleAndNeedle(verticalSpeedPage);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"Vertical_speed", "Vertical_speed_arrow"}));
    EXPECT_NEAR(drawn("Vertical_speed_arrow").Angle, c.angle, kCurveTolerance) << "VerticalSpeed " << c.speed;
  }
}

TEST_F(VerticalSpeed, ReadoutSpacesTheMinusOnlyBelowMinusOne) {
  // Decimals are cut, so -0.5 shows "0" without a minus. Below -1 the number after the spaced
  // minus is a magnitude, which is why -1e300 ends in 807.
  const struct {
    double speed;
    const char* text;
  } cases[] = {
      {12.7, "12"},  {-0.5, "0"},     {-1, "-1"},    {-1.0000001, "- 1"},
      {-1.5, "- 1"}, {-12.7, "- 12"}, {1e300, "9223372036854775807"},
      {-1e300, "- 9223372036854775807"},
  };
  for (const auto& c : cases) {
    canvas.StartList();
    state.VerticalSpeed = c.speed;
    vertical_speed::DrawReadout(verticalSpeedPage);
    EXPECT_EQ(onlyText(), TextSignature(TextRenderer::SpeedsAndDistance, 630, 120, kGrey, c.text))
        << "VerticalSpeed " << c.speed;
  }
}

}  // namespace
}  // namespace mfi
