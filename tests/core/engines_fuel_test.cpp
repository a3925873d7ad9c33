/*
 * Checks how engine speed, temperature and fuel become sectors, needles, readouts and boxes. The
 * tests set values in the fixture's flight state, call single drawing functions or the whole
 * instrument, and read back the operations recorded on the canvas. Both speeds together choose the
 * scale, which affects needles and temperature sectors alike. The speed readouts also choose the
 * needle pictures, so they have to run before the needles are drawn for a change of picture to
 * show in the same frame.
 */
#include <gtest/gtest.h>

#include "display/engines_fuel.h"
#include "display/frame_error.h"
#include "page_fixture.h"

namespace mfi {
namespace {

using EnginesFuelTest = PageFixture;

// Half a unit in the fourth decimal, so the expected angles below need no more digits than they
// have.
constexpr double kAngleTolerance = 5e-5;  // angles checked to four decimals
// Alpha comes first, then red, green and blue.
constexpr Colour kRed = 0xFFFF0000;
constexpr Colour kGreen = 0xFF00FF00;

TEST_F(EnginesFuelTest, DrawsItsItemsInOrderAtTheirPlaces) {
  state.EngineRpmLeft = 70;
  state.EngineRpmRight = 75;
  state.EngineTempLeft = 400;
  state.EngineTempRight = 410;
  state.Fuel1 = 2000;
  // The sum, 3500.4, is shown as 3500.
  state.Fuel2 = 1500.4;
  drawInstrument("engines");
  const std::vector<std::string> expected = {
      "sector FF00FF00 550,188 r 300 end 60",
      "sector FF00FF00 1120,188 r 300 end 135",
      "text OmegaFont9 769,115 FF000000 70",
      "text OmegaFont9 858,115 FF000000 75",
      "box 765,115,800,137 filled 0 thickness 2 000000",
      "box 855,115,890,137 filled 0 thickness 2 000000",
      "text OmegaFont6 797,361 FF323232 Топливо:",
      "text OmegaFont5 797,381 FF323C32 3500 кг",
      "sprite Engine_Fon_2",
      "sprite Engine_Right_Arrow",
      "sprite Engine_Left_Arrow",
      "text OmegaFont4 748,209 FF323232 T",
      "text OmegaFont4 893,209 FF323232 T",
      "text OmegaFont4 720,235 FF323232 400",
      "text OmegaFont4 900,235 FF323232 410",
      "box 712,230,760,257 filled 0 thickness -2 000000",
      "box 892,230,940,257 filled 0 thickness -2 000000",
  };
  EXPECT_EQ(signatures(), expected);
}

struct RegimeCase {
  double rpmLeft;
  double rpmRight;
  const char* scale;
  // Needle angles mirror each other: the same speed gives the left and right engine the same angle
  // with opposite signs.
  double leftNeedle;
  double rightNeedle;
  double leftStart;   // sector start angles at 300 degrees
  double rightStart;
};

TEST_F(EnginesFuelTest, BothEnginesAtSixtyFiveSelectTheExpandedScale) {
  // One engine at 64.9 is enough to keep the full-range scale, whichever side it is on. The
  // temperature stays at 300, yet the sector starts move from 37.4429 to 45.2973 on the left when
  // the expanded scale comes in. At 60 the lower part of the full-range curve still applies; at
  // 60.0001 the upper part makes the angle jump by about 0.16.
  const RegimeCase cases[] = {
      {64.9, 80, "Engine_Fon", 20.5283, -11.5881, 37.4429, 144.1571},
      {80, 64.9, "Engine_Fon", 11.5881, -20.5283, 37.4429, 144.1571},
      {65, 65, "Engine_Fon_2", 31.1083, -31.1083, 45.2973, 133.5489},
      {100, 110, "Engine_Fon_2", 0.2917, 8.5131, 45.2973, 133.5489},
      {60, 60.0001, "Engine_Fon", 23.7906, -23.9520, 37.4429, 144.1571},  // the full-range curve's step
      {0, 0, "Engine_Fon", 40.7906, -40.7906, 37.4429, 144.1571},
  };
  for (const RegimeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rpmLeft << " / " << c.rpmRight);
    // Starts a new list, so the counts below cover this case alone. The state is not reset, which
    // is why each case sets all four engine values.
    canvas.StartList();
    state.EngineRpmLeft = c.rpmLeft;
    state.EngineRpmRight = c.rpmRight;
    state.EngineTempLeft = 300;
    state.EngineTempRight = 300;
    engines::DrawTemperatureSectors(enginePage);
    // DrawRpmReadouts, which swaps the needle pictures, is not called here, so at 110 the right
    // needle is still found under its plain name.
    engines::DrawScaleAndNeedles(enginePage);
    const std::vector<SectorOp> sectors = recorded<SectorOp>();
    ASSERT_EQ(sectors.size(), 2u);
    EXPECT_NEAR(sectors[0].startAngle, c.leftStart, kAngleTolerance);
    EXPECT_NEAR(sectors[1].startAngle, c.rightStart, kAngleTolerance);
    const std::vector<SpriteOp> drawn = recorded<SpriteOp>();
    ASSERT_EQ(drawn.size(), 3u);
    // The scale is the first of the three sprites, so the needles are painted over it.
    EXPECT_EQ(drawn[0].sprite.Image->name, c.scale);
    EXPECT_NEAR(lastSprite("Engine_Left_Arrow").sprite.Angle, c.leftNeedle, kAngleTolerance);
    EXPECT_NEAR(lastSprite("Engine_Right_Arrow").sprite.Angle, c.rightNeedle, kAngleTolerance);
  }
}

TEST_F(EnginesFuelTest, FullRangeTemperatureLinesBreakAtSixHundred) {
  // 600 already belongs to the upper line: the left start jumps from 27.8322 up to 27.8679, then
  // falls about 0.07 per degree instead of about 0.03. At 1000 it passes slightly below zero and
  // is not held there.
  const double cases[][3] = {{599.999, 27.8322, 153.1785}, {600, 27.8679, 153.3167}, {1000, -0.0464, 179.6214}};
  for (const auto& [temperature, left, right] : cases) {
    canvas.StartList();
    state.EngineTempLeft = temperature;
    state.EngineTempRight = temperature;
    engines::DrawTemperatureSectors(enginePage);
    const std::vector<SectorOp> sectors = recorded<SectorOp>();
    ASSERT_EQ(sectors.size(), 2u);
    EXPECT_NEAR(sectors[0].startAngle, left, kAngleTolerance) << temperature;
    EXPECT_NEAR(sectors[1].startAngle, right, kAngleTolerance) << temperature;
  }
}

// Above 100 % an engine shows the afterburner mark, the red needle and a red
// bar; at exactly 100 it still shows its number.
TEST_F(EnginesFuelTest, AfterburnerAboveOneHundredPercent) {
  state.EngineRpmLeft = 100;
  state.EngineRpmRight = 100.2;
  // The sectors are drawn before the readouts, so their colour follows the speed itself and not
  // the picture the readouts choose.
  engines::DrawTemperatureSectors(enginePage);
  engines::DrawRpmReadouts(enginePage);
  const std::vector<SectorOp> sectors = recorded<SectorOp>();
  ASSERT_EQ(sectors.size(), 2u);
  EXPECT_EQ(sectors[0].colour, kGreen);
  EXPECT_EQ(sectors[1].colour, kRed);
  const std::vector<TextOp> readouts = recorded<TextOp>();
  ASSERT_EQ(readouts.size(), 2u);
  EXPECT_EQ(Signature(readouts[0]), "text OmegaFont9 769,115 FF000000 100");
  EXPECT_EQ(Signature(readouts[1]), "text OmegaFont9 860,115 FF00C851 Ф");
  // The picture is kept in the sprite shared through the fixture, so it lasts until a later call
  // changes it.
  EXPECT_EQ(sprites.engines.Engine_Left_Arrow.Image, canvas.FindImage("Engine_Left_Arrow"));
  EXPECT_EQ(sprites.engines.Engine_Right_Arrow.Image, canvas.FindImage("Engine_Right_Arrow_Red"));

  // The next frame swaps both pictures back and forth by name.
  state.EngineRpmLeft = 101;
  state.EngineRpmRight = 99;
  // Both engines cross 100 in opposite directions, which shows that the red picture is taken back
  // as well as set.
  engines::DrawRpmReadouts(enginePage);
  EXPECT_EQ(sprites.engines.Engine_Left_Arrow.Image, canvas.FindImage("Engine_Left_Arrow_Red"));
  EXPECT_EQ(sprites.engines.Engine_Right_Arrow.Image, canvas.FindImage("Engine_Right_Arrow"));
  engines::DrawScaleAndNeedles(enginePage);
  // Finding the needle by its red name shows that the new picture reached the list, not just the
  // stored sprite.
  EXPECT_EQ(lastSprite("Engine_Left_Arrow_Red").sprite.X, 502);
  EXPECT_EQ(lastSprite("Engine_Right_Arrow").sprite.X, 905);
}

TEST_F(EnginesFuelTest, RpmReadoutsRoundHalvesToEven) {
  // 99.5 is shown as 100 but is still a number, as the mark depends on the unrounded speed. -0.5
  // gives 0 without a sign, and -1e300 gives the lowest 64-bit integer, -2^63.
  const std::pair<double, const char*> cases[] = {
      {98.5, "98"}, {99.5, "100"}, {0.5, "0"}, {1.5, "2"}, {64.49, "64"}, {-0.5, "0"}, {-1e300, "-9223372036854775808"}};
  for (const auto& [rpm, text] : cases) {
    canvas.StartList();
    state.EngineRpmLeft = rpm;
    state.EngineRpmRight = rpm;
    engines::DrawRpmReadouts(enginePage);
    EXPECT_EQ(texts(), (std::vector<std::string>{text, text})) << rpm;
  }
}

TEST_F(EnginesFuelTest, TemperatureReadoutsTruncate) {
  state.EngineTempLeft = 567.9;
  state.EngineTempRight = -3.5;
  engines::DrawTemperatureReadouts(enginePage);
  // Truncation is towards zero, so -3.5 becomes -3 and not -4. The two T labels are drawn before
  // the figures.
  EXPECT_EQ(texts(), (std::vector<std::string>{"T", "T", "567", "-3"}));
}

// The exact sum decides the colour; the text rounds half away from zero.
TEST_F(EnginesFuelTest, FuelBelowEightHundredIsRed) {
  struct FuelCase {
    double fuel1;
    double fuel2;
    const char* text;
    Colour colour;
  };
  // 50, 60, 50 is 323C32 in hexadecimal, the colour the fuel figure has in the first test.
  const Colour normal = ColourFromRgba(50, 60, 50, 255);
  // 400 + 399.5 is 799.5: the text already says 800 while the colour is still red. At exactly 800
  // the normal colour applies.
  const FuelCase cases[] = {
      {400, 399.5, "800 кг", kRed}, {400, 400, "800 кг", normal}, {0, 0, "0 кг", kRed}, {5000, 234.6, "5235 кг", normal}};
  for (const FuelCase& c : cases) {
    SCOPED_TRACE(c.fuel1 + c.fuel2);
    canvas.StartList();
    // The first case draws in red, and without this line that colour could carry over into the
    // second.
    canvas.SetTextColour(TextRenderer::SmallFigures, normal);  // as each frame sets it before its first use
    state.Fuel1 = c.fuel1;
    state.Fuel2 = c.fuel2;
    engines::DrawFuel(enginePage);
    const std::vector<TextOp> drawn = recorded<TextOp>();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "Топливо:");
    EXPECT_EQ(drawn[1].text, c.text);
    EXPECT_EQ(drawn[1].colour, c.colour);
  }
}

// A temperature whose curve overflows ends the frame at the sectors; no
// infinite angle reaches the drawing.
TEST_F(EnginesFuelTest, AnOverflowingTemperatureCurveIsAFrameError) {
  // Both engines above 65 select the expanded scale, so it is that scale's curve that overflows.
  state.EngineRpmLeft = 70;
  state.EngineRpmRight = 70;
  // 1e200 is itself a finite double; the overflow arises in the calculation of the angle.
  state.EngineTempLeft = 1e200;
  EXPECT_THROW(engines::DrawTemperatureSectors(enginePage), FrameError);
  // Not even the right engine's sector is recorded, although its temperature was left alone.
  EXPECT_TRUE(recorded<SectorOp>().empty());
}

}  // namespace
}  // namespace mfi
