/*
 * Checks the altimeter's readouts, boxes and needles through the draw list, with the whole
 * instrument drawn in two tests and single altimeter functions called in the others. Values are
 * set directly in the shared state, or through Parse where the test concerns incoming radar
 * altitude. StartList clears the list between cases.
 */
#include <gtest/gtest.h>

#include "display/altimeter.h"
#include "display/frame_error.h"
#include "page_fixture.h"
#include "telemetry/telemetry_parser.h"

namespace mfi {
namespace {

using AltimeterTest = PageFixture;

constexpr double kAngleTolerance = 5e-4;  // angles checked to three decimals

// PressureSetting is not set here, so P760.0 shows the fixture's starting value.
TEST_F(AltimeterTest, DrawsReadoutsBoxesDialAndNeedlesInOrder) {
  state.Altitude = 500;
  state.RadarAltitude = 35.9;
  drawInstrument("altimeter");
  const std::vector<std::string> expected = {
      "text OmegaFont4 657,325 FF323232 500",
      "text OmegaFont7 645,535 FF5F8168 35p",
      "box 655,326,715,345 filled 0 thickness 2 000000",
      "sprite Alt",
      "text OmegaFont5 570,475 FF323C32 P760.0",
      "text OmegaFont4 547,425 FF323232 0",
      "box 540,426,574,445 filled 0 thickness 2 000000",
      "sprite Alt_KM",
      "sprite Alt_M",
  };
  EXPECT_EQ(signatures(), expected);
}

struct AltitudeCase {
  double altitude;
  const char* altitudeText;
  const char* kilometreText;
  double shortNeedle;
  double longNeedle;
};

TEST_F(AltimeterTest, TruncatesReadoutsAndTurnsNeedles) {
  // The long needle turns about 0.3605 degrees per metre past the last whole kilometre and keeps
  // the fraction: 12345.9 leaves 345.9, and -198.058 + 345.9 * 0.360484 = -73.367.
  const AltitudeCase cases[] = {
      {0, "0", "0", -50.449, -198.058},
      {500, "500", "0", -32.561, -17.816},
      {999, "999", "0", -14.688, 162.065},
      {1000, "1000", "1", -14.653, -198.058},  // long needle back at "0" as the kilometre steps
      {10000, "10000", "10", 309.546, -198.058},
      {-300, "-300", "0", -61.171, -306.203},  // metres keep the altitude's sign
      {12345.9, "12345", "12", 394.169, -73.367},
      {-0.7, "0", "0", -50.474, -198.310},
  };
  for (const AltitudeCase& c : cases) {
    SCOPED_TRACE(c.altitude);
    canvas.StartList();
    state.Altitude = c.altitude;
    drawInstrument("altimeter");
    const std::vector<TextOp> readouts = recorded<TextOp>();
    // Text 0 is the altitude and text 3 the kilometres, with radar altitude and pressure between
    // them; a wrong count stops the test before the indexing.
    ASSERT_EQ(readouts.size(), 4u);
    EXPECT_EQ(readouts[0].text, c.altitudeText);
    EXPECT_EQ(readouts[3].text, c.kilometreText);
    EXPECT_NEAR(lastSprite("Alt_KM").sprite.Angle, c.shortNeedle, kAngleTolerance);
    EXPECT_NEAR(lastSprite("Alt_M").sprite.Angle, c.longNeedle, kAngleTolerance);
  }
}

TEST_F(AltimeterTest, PressureReadoutIsLatinPThenOneDecimal) {
  // 1013.25 rounds up to 1013.3, and 123456 switches to an exponent with five significant digits.
  const std::pair<double, const char*> cases[] = {
      {760, "P760.0"}, {1013.25, "P1013.3"}, {29.92, "P29.9"}, {123456, "P1.2346E5"}};
  for (const auto& [pressure, text] : cases) {
    canvas.StartList();
    state.PressureSetting = pressure;
    altimeter::DrawPressureReadout(altimeterPage);
    EXPECT_EQ(texts(), std::vector<std::string>{text}) << pressure;
  }
}

TEST_F(AltimeterTest, RadarAltitudeIsTruncatedWithLatinSmallP) {
  const std::pair<double, const char*> cases[] = {
      {35.9, "35p"}, {0, "0p"}, {-0.4, "0p"}, {1480, "1480p"}, {1e300, "9223372036854775807p"}};
  for (const auto& [radarAltitude, text] : cases) {
    canvas.StartList();
    state.RadarAltitude = radarAltitude;
    altimeter::DrawRadarAltitudeReadout(altimeterPage);
    EXPECT_EQ(texts(), std::vector<std::string>{text}) << radarAltitude;
  }
}

// Radar altitude above 1480 m or with the bank beyond 65 degrees arrives as 0.
TEST_F(AltimeterTest, UntrustedRadarAltitudeShowsZero) {
  // The fifth number is the bank and the last one before $ the radar altitude. 1480 itself still
  // passes; 1480.5 does not.
  const std::pair<const char*, const char*> cases[] = {
      {"0 0 0 0 10 0 0 0 0 0 0 0 0 0 0 0 760 1480 $", "1480p"},
      {"0 0 0 0 10 0 0 0 0 0 0 0 0 0 0 0 760 1480.5 $", "0p"},
      {"0 0 0 0 70 0 0 0 0 0 0 0 0 0 0 0 760 100 $", "0p"},
      {"0 0 0 0 -66 0 0 0 0 0 0 0 0 0 0 0 760 100 $", "0p"},
  };
  for (const auto& [line, text] : cases) {
    canvas.StartList();
    // Without the reset, a value kept from the previous line could pass for this line's result.
    state.setStartValues();
    Parse(line, state);
    altimeter::DrawRadarAltitudeReadout(altimeterPage);
    EXPECT_EQ(texts(), std::vector<std::string>{text}) << line;
  }
}

TEST_F(AltimeterTest, AltitudeBeyondSixtyFourBitsSaturatesTheReadouts) {
  // Divided by 1000, -1e30 is still -1e27, far below the 64-bit minimum, so both readouts show the
  // same limit.
  state.Altitude = -1e30;
  altimeter::DrawAltitudeReadout(altimeterPage);
  altimeter::DrawKilometreReadout(altimeterPage);
  EXPECT_EQ(texts(), (std::vector<std::string>{"-9223372036854775808", "-9223372036854775808"}));
}

// k to the fourth power leaves single precision: no needle is drawn.
TEST_F(AltimeterTest, NeedleAngleBeyondSinglePrecisionEndsTheStep) {
  state.Altitude = 1e15;
  // 1e15 metres is 1e12 kilometres, whose fourth power, 1e48, exceeds the single limit near
  // 3.4e38. The throw comes before either needle is listed.
  EXPECT_THROW(altimeter::DrawNeedles(altimeterPage), FrameError);
  EXPECT_TRUE(canvas.list().ops.empty());
}

}  // namespace
}  // namespace mfi
