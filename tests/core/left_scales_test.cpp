/*
 * Checks three scales with their pointers, and the number readouts of two of them, by drawing
 * single steps and inspecting the recorded sprites and texts. The load factor steps are linked:
 * the pointer step stores an offset in its sprite and the readout places its text by that offset,
 * so the order matters unless a test writes the offset itself. Tables pair ordinary values with
 * ones at and beyond the limits, where needles stop, numbers saturate or the frame fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "display/angle_of_attack.h"
#include "display/frame_error.h"
#include "display/load_factor.h"
#include "display/vertical_speed.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

using LoadFactor = PageFixture;
using VerticalSpeed = PageFixture;
using AngleOfAttack = PageFixture;

// The two texts of the load factor readout, whole part first.
void expectLoadFactorReadout(const std::vector<TextOp>& texts, const char* whole, int wholeY, const char* tenths,
                             int tenthsY) {
  // A fatal assertion leaves only this helper, not the calling test, but it keeps the indexing
  // below within bounds.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Signature(texts[0]), TextSignature(TextRenderer::LoadFactorWholePart, 83, wholeY, kGrey, whole));
  EXPECT_EQ(Signature(texts[1]), TextSignature(TextRenderer::SmallFigures, 103, tenthsY, kDigitGreen, tenths));
}

TEST_F(LoadFactor, PointerSlidesAndTheReadoutRidesWithIt) {
  // The whole part sits at the rounded offset plus 71 and the tenths 6 lower: 138.94 gives 139 +
  // 71 = 210 and 216. Digits are cut, not rounded, so 1.29 shows "1." and 2. The minus survives a
  // whole part of zero, as in "-0." for -0.5, but negative zero shows none.
  const struct {
    double normalLoad;
    double offsetY;
    const char* whole;
    int wholeY;
    const char* tenths;
    int tenthsY;
  } cases[] = {
      {1, 143.38, "1.", 214, "0", 220},     {0, 159.00, "0.", 230, "0", 236},
      {9, 19.36, "9.", 90, "0", 96},        {1.29, 138.94, "1.", 210, "2", 216},
      {5.55, 74.29, "5.", 145, "5", 151},   {-1.3, 180.58, "-1.", 252, "3", 258},
      {-0.5, 167.09, "-0.", 238, "5", 244}, {-0.0, 159.00, "0.", 230, "0", 236},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "NormalLoad " << c.normalLoad);
    canvas.clearOps();
    // The readout's small digits are recoloured every frame, whatever a later readout left.
    canvas.SetTextColour(TextRenderer::SmallFigures, ColourFromRgba(255, 0, 0, 255));
    state.NormalLoad = c.normalLoad;
    // Has to come before the readout, which reads the offset stored here.
    load_factor::DrawScaleAndPointer(page);
    load_factor::DrawReadout(page);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"G_meter", "G_meter_arrow"}));
    const Sprite pointer = drawn("G_meter_arrow");
    EXPECT_NEAR(pointer.OffsetY, c.offsetY, kCurveTolerance);
    // Only the offset moves the pointer; its base position stays the same.
    EXPECT_EQ(pointer.Y, 90);
    expectLoadFactorReadout(recorded<TextOp>(), c.whole, c.wholeY, c.tenths, c.tenthsY);
  }
}

TEST_F(LoadFactor, ReadoutRidesOnTheStoredOffsetRoundedHalfToEven) {
  // The offset is rounded before 71 is added: 142.5 goes to 142 and gives 213, while rounding the
  // sum 213.5 would give 214.
  const struct {
    float offsetY;
    int wholeY;
  } cases[] = {{142.5f, 213}, {143.5f, 215}, {-0.5f, 71}, {142.49f, 213}};
  state.NormalLoad = 1;
  for (const auto& c : cases) {
    canvas.clearOps();
    sprites.G_meter_arrow.OffsetY = c.offsetY;
    load_factor::DrawReadout(page);
    expectLoadFactorReadout(recorded<TextOp>(), "1.", c.wholeY, "0", c.wholeY + 6);
  }
}

TEST_F(LoadFactor, ReadoutOffTheIntegerScreenStopsTheFrame) {
  // All three lie outside the 32-bit range, which ends near 2.147e9. The position fails before the
  // first text, so no half readout is left.
  for (const float offsetY : {3e9f, -3e9f, std::numeric_limits<float>::max()}) {
    canvas.clearOps();
    sprites.G_meter_arrow.OffsetY = offsetY;
    EXPECT_THROW(load_factor::DrawReadout(page), FrameError) << offsetY;
    EXPECT_TRUE(recorded<TextOp>().empty());
  }
}

TEST_F(LoadFactor, FarOutOfRangeStopsAtThePointerWhileTheReadoutSaturates) {
  state.NormalLoad = 1e300;
  EXPECT_THROW(load_factor::DrawScaleAndPointer(page), FrameError);
  EXPECT_EQ(drawnPictures(), std::vector<std::string>{"G_meter"});

  const struct {
    double normalLoad;
    const char* whole;
  } cases[] = {{1e300, "9223372036854775807."}, {-1e300, "-9223372036854775808."}};
  for (const auto& c : cases) {
    canvas.clearOps();
    // Replaces whatever the failed pointer step left in the sprite, so the text lands at 71 and 77
    // and only the digits are under test.
    sprites.G_meter_arrow.OffsetY = 0;
    state.NormalLoad = c.normalLoad;
    load_factor::DrawReadout(page);
    expectLoadFactorReadout(recorded<TextOp>(), c.whole, 71, "0", 77);
  }
}

TEST_F(VerticalSpeed, NeedleIsHeldToTheEndsOfTheScale) {
  // The angle is 4.6 x speed - 89, held between -175 and -5. 18.26 gives -5.004, just inside,
  // while 18.27 would give -4.958 and is held at -5. On the other side -18.7 would give -175.02.
  const struct {
    double speed;
    double angle;
  } cases[] = {{0, -89},        {10, -43},      {-10, -135},     {25, -5},        {-25, -175},
               {18.26, -5.004}, {18.27, -5},    {-18.6, -174.56}, {-18.7, -175}, {1e30, -5}};
  for (const auto& c : cases) {
    canvas.clearOps();
    state.VerticalSpeed = c.speed;
    vertical_speed::DrawScaleAndNeedle(page);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"Vertical_speed", "Vertical_speed_arrow"}));
    EXPECT_NEAR(drawn("Vertical_speed_arrow").Angle, c.angle, kCurveTolerance) << "VerticalSpeed " << c.speed;
  }
}

TEST_F(VerticalSpeed, ReadoutSpacesTheMinusOnlyBelowMinusOne) {
  // The fraction is cut off, so -0.5 reads 0. The spaced form starts strictly below -1 and puts
  // the minus in front of a positive number, which is why -1e300 ends in ...807, the largest
  // 64-bit value, and not in ...808.
  const struct {
    double speed;
    const char* text;
  } cases[] = {
      {12.7, "12"},  {-0.5, "0"},     {-1, "-1"},    {-1.0000001, "- 1"},
      {-1.5, "- 1"}, {-12.7, "- 12"}, {1e300, "9223372036854775807"},
      {-1e300, "- 9223372036854775807"},
  };
  for (const auto& c : cases) {
    canvas.clearOps();
    state.VerticalSpeed = c.speed;
    vertical_speed::DrawReadout(page);
    EXPECT_EQ(onlyText(), TextSignature(TextRenderer::SpeedsAndDistance, 630, 120, kGrey, c.text))
        << "VerticalSpeed " << c.speed;
  }
}

TEST_F(AngleOfAttack, PointerFollowsItsCurveBetweenTheLimits) {
  // The angle is held between -28 and 41: 29 still gives 39.49 and 30 reaches the upper stop,
  // while -9 gives -26.19 and -10 reaches the lower one. The values past each stop show that the
  // pointer stays there.
  const struct {
    double angleOfAttack;
    double angle;
  } cases[] = {{0, -10.94}, {10, 5.86}, {20, 23.78}, {25, 32.74}, {29, 39.49},
               {30, 41},    {40, 41},   {-9, -26.19}, {-10, -28}, {-11, -28}};
  for (const auto& c : cases) {
    canvas.clearOps();
    state.AngleOfAttack = c.angleOfAttack;
    angle_of_attack::DrawScaleAndPointer(page);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"AOA", "AOA_arrow"}));
    EXPECT_NEAR(drawn("AOA_arrow").Angle, c.angle, kCurveTolerance) << "AngleOfAttack " << c.angleOfAttack;
  }
}

}  // namespace
}  // namespace mfi
