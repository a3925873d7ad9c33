/*
 * Checks the sprites and texts that the attitude functions list for given pitch, bank and director
 * values. A test sets the shared state, calls a function on attitudePage and reads back the sprite
 * by name or the recorded text. Loops over values call StartList first, so that a result of the
 * previous case is not taken for the current one.
 */
#include "display/attitude_indicator.h"

#include <gtest/gtest.h>

#include "display/frame_error.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

using AttitudeIndicator = PageFixture;

TEST_F(AttitudeIndicator, PitchTapeFollowsThePitchCurveUnlimited) {
  // The tape moves through OffsetY while X and Y stay put: 10 degrees of pitch raises the offset
  // by 58.30, and even 90 degrees meets no limit.
  const struct {
    double pitch;
    double offsetY;
  } cases[] = {{0, -593.19}, {10, -534.89}, {-10, -651.60}, {90, -78.68}, {-90, -1108.99}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.Pitch = c.pitch;
    attitude::DrawPitchTape(attitudePage);
    const Sprite tape = drawn("ADI_pitch");
    EXPECT_NEAR(tape.OffsetY, c.offsetY, kCurveTolerance) << "Pitch " << c.pitch;
    EXPECT_EQ(tape.X, 275);
    EXPECT_EQ(tape.Y, 16);
  }
}

TEST_F(AttitudeIndicator, DirectorPitchBarIsHeldBetweenItsLimits) {
  // The bar follows Pitch minus DirectorPitch at about 6.05 per degree from 21.33: 5 - 15 = -10
  // gives 21.33 - 60.5 = -39.17. The result is held within -48 to 88, so 11.2, which would give
  // 89.09, stops at 88.
  const struct {
    double pitch;
    double directorPitch;
    double offsetY;
  } cases[] = {
      {0, 0, 21.33},     {10, 0, 81.83},   {11, 0, 87.88},      {11.2, 0, 88},   {20, 0, 88},
      {0, 20, -48},      {-11.4, 0, -47.64}, {-11.5, 0, -48},   {5, 15, -39.17}, {30, 10, 88},
  };
  for (const auto& c : cases) {
    canvas.StartList();
    state.Pitch = c.pitch;
    state.DirectorPitch = c.directorPitch;
    attitude::DrawDirectorPitchBar(attitudePage);
    EXPECT_NEAR(drawn("DRP").OffsetY, c.offsetY, kCurveTolerance)
        << "Pitch " << c.pitch << ", DirectorPitch " << c.directorPitch;
  }
}

TEST_F(AttitudeIndicator, BankScaleLabelsAreWhiteAtTheirTicks) {
  attitude::DrawBankScaleLabels(attitudePage);
  const auto texts = recorded<TextOp>();
  const struct {
    const char* text;
    int x;
    int y;
  } expected[] = {{"60", 459, 333}, {"60", 333, 333}, {"30", 280, 287}, {"30", 512, 287}};
  // The loop indexes expected by the number of texts, so a wrong count must stop the test here.
  ASSERT_EQ(texts.size(), std::size(expected));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].renderer, TextRenderer::BankScaleLabels);
    EXPECT_EQ(texts[i].text, expected[i].text);
    EXPECT_EQ(texts[i].x, expected[i].x);
    EXPECT_EQ(texts[i].y, expected[i].y);
    EXPECT_EQ(texts[i].colour, ColourFromRgba(255, 255, 255, 255));
  }
}

TEST_F(AttitudeIndicator, BankReadoutIsUnsignedTruncatedAndOnTheBankedSide) {
  // The side follows the bank before truncation: -0.5 shows 0 on the left at 230, while 0 and -0.0
  // go to the right at 535. The sign is dropped without overflow, so -1e300 shows the largest
  // positive value.
  const struct {
    double bank;
    const char* text;
    int x;
  } cases[] = {
      {35.9, "35", 535},  {-35.9, "35", 230}, {-0.5, "0", 230},  {0, "0", 535},
      {-0.0, "0", 535},   {180, "180", 535},  {1e300, "9223372036854775807", 535},
      {-1e300, "9223372036854775807", 230},
  };
  for (const auto& c : cases) {
    canvas.StartList();
    // Whatever the engines left in the renderer last frame, the readout is black.
    canvas.SetTextColour(TextRenderer::BankAndRpm, ColourFromRgba(255, 0, 0, 255));
    state.Bank = c.bank;
    attitude::DrawBankReadout(attitudePage);
    EXPECT_EQ(onlyText(), TextSignature(TextRenderer::BankAndRpm, c.x, 280, ColourFromRgba(0, 0, 0, 255), c.text))
        << "Bank " << c.bank;
  }
}

TEST_F(AttitudeIndicator, DirectorBankBarSwingsAtMostThirtyDegrees) {
  // The bar shows DirectorBank minus Bank, held within 30 degrees either way: 5 - (-7.5) = 12.5,
  // and 0 - 45 stops at -30.
  const struct {
    double directorBank;
    double bank;
    double angle;
  } cases[] = {{45, 0, 30}, {0, 45, -30}, {12.5, 0, 12.5}, {5, -7.5, 12.5},
               {40, 10, 30}, {10, 40, -30}, {30.5, 0, 30}, {-29.5, 0, -29.5}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.DirectorBank = c.directorBank;
    state.Bank = c.bank;
    attitude::DrawDirectorBankBar(attitudePage);
    EXPECT_EQ(drawn("DRB").Angle, c.angle) << "DirectorBank " << c.directorBank << ", Bank " << c.bank;
  }
}

TEST_F(AttitudeIndicator, AircraftSymbolTurnsWithTheBankUnlimited) {
  // 400 is neither limited nor wrapped to 40.
  for (const double bank : {180.0, -135.5, 0.0, 400.0}) {
    canvas.StartList();
    state.Bank = bank;
    attitude::DrawAircraftSymbol(attitudePage);
    EXPECT_EQ(drawn("Plane").Angle, bank);
  }
}

// Beyond the single range the stored angle is infinite: the director bar's
// limit holds it at its stop, while the unlimited symbol cannot be drawn.
TEST_F(AttitudeIndicator, BankBeyondTheSingleRangeHoldsTheDirectorBarAndStopsTheFrameAtTheSymbol) {
  state.Bank = 1e300;
  attitude::DrawDirectorBankBar(attitudePage);
  EXPECT_EQ(drawn("DRB").Angle, -30);
  // The throw comes before Plane is listed, so DRB remains alone.
  EXPECT_THROW(attitude::DrawAircraftSymbol(attitudePage), FrameError);
  EXPECT_EQ(drawnPictures(), std::vector<std::string>{"DRB"});
}

}  // namespace
}  // namespace mfi
