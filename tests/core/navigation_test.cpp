/*
 * Checks the drawing of the deviation bars, compass card, needles, slip ball and distance text
 * from the flight state. Draw calls read the state and record operations; separate hold calls then
 * limit the stored deviations and slip, so the tests draw first and hold afterwards. The card is
 * drawn together with the needles because their angles build on the card's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/conversions.h"
#include "display/navigation.h"
#include "page_fixture.h"

namespace mfi {
namespace {

using NavigationTest = PageFixture;

// Tight enough to pin the five-decimal constants themselves: a bar placed at exactly 399 and two
// thirds would miss 399.66667 by about 3e-6 and fail.
constexpr double kPixelTolerance = 1e-9;
constexpr Colour kBlack = 0xFF000000;

TEST_F(NavigationTest, DrawsScaleBarsCardNeedlesBallAndDistanceInOrder) {
  drawInstrument("navigation");
  const std::vector<std::string> expected = {
      "sprite HSI_fon",     "rect FF000000", "rect FF000000", "sprite HSI_compass", "sprite ADF", "sprite RMI",
      "sprite Slide_ball", "sprite Ball",   "text OmegaFont2 460,543 FF323232 Д 0.0 км",
  };
  EXPECT_EQ(signatures(), expected);
}

// Both bars sit where a deviation of -1 puts them. The card's angle at heading 0 is -(360 - 0) -
// 30 = -390, and the needles cancel it to 0.
TEST_F(NavigationTest, StartValuesShowBarsAtTheirLimitsAndNeedlesUp) {
  drawInstrument("navigation");
  const std::vector<RectOp> bars = recorded<RectOp>();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_NEAR(bars[0].x, 356.66667, kPixelTolerance);
  EXPECT_EQ(bars[0].y, 417);
  EXPECT_EQ(bars[0].width, 4);
  EXPECT_EQ(bars[0].height, 100);
  EXPECT_EQ(bars[1].x, 355);
  EXPECT_EQ(bars[1].y, 509);
  EXPECT_EQ(bars[1].width, 100);
  EXPECT_EQ(bars[1].height, 4);
  EXPECT_EQ(lastSprite("HSI_compass").sprite.Angle, -390);
  EXPECT_EQ(lastSprite("ADF").sprite.Angle, 0);
  EXPECT_EQ(lastSprite("RMI").sprite.Angle, 0);
  EXPECT_EQ(lastSprite("Ball").sprite.Angle, 0);
}

struct DeviationCase {
  double deviation;
  double drawnAt;  // the course bar's x or the glide-slope bar's y
  double leftInState;
};

TEST_F(NavigationTest, CourseDeviationIsHeldForItsBarAndThenInTheState) {
  // The bar's x is 399.66667 + 43 times the held deviation, so 0.5 gives 421.16667. Values beyond
  // 1 either way stop at the limit, and NaN counts as -1.
  const DeviationCase cases[] = {
      {2.5, 442.66667, 1},
      {-3, 356.66667, -1},
      {0, 399.66667, 0},
      {0.5, 421.16667, 0.5},
      {1, 442.66667, 1},
      {std::numeric_limits<double>::quiet_NaN(), 356.66667, -1},
  };
  for (const DeviationCase& c : cases) {
    SCOPED_TRACE(c.deviation);
    canvas.StartList();
    state.CourseDeviation = c.deviation;
    navigation::DrawCourseBar(navigationPage);
    // NaN never equals itself, so that case needs its own way to pass.
    EXPECT_TRUE(state.CourseDeviation == c.deviation || std::isnan(c.deviation)) << "drawing leaves the state";
    navigation::HoldDeviations(state);
    const std::vector<RectOp> bars = recorded<RectOp>();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].colour, kBlack);
    EXPECT_NEAR(bars[0].x, c.drawnAt, kPixelTolerance);
    EXPECT_EQ(state.CourseDeviation, c.leftInState);
  }
}

TEST_F(NavigationTest, GlideslopeDeviationIsHeldForItsBarAndThenInTheState) {
  // Upwards is positive here: y is 464 - 45 times the held deviation, so 0.2 gives 455 and -3,
  // held to -1, gives 509.
  const DeviationCase cases[] = {
      {-3, 509, -1}, {2, 419, 1}, {0, 464, 0}, {0.2, 455, 0.2},
      {std::numeric_limits<double>::quiet_NaN(), 509, -1},
  };
  for (const DeviationCase& c : cases) {
    SCOPED_TRACE(c.deviation);
    canvas.StartList();
    state.GlideslopeDeviation = c.deviation;
    navigation::DrawGlideslopeBar(navigationPage);
    navigation::HoldDeviations(state);
    const std::vector<RectOp> bars = recorded<RectOp>();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].colour, kBlack);
    EXPECT_NEAR(bars[0].y, c.drawnAt, kPixelTolerance);
    EXPECT_EQ(state.GlideslopeDeviation, c.leftInState);
  }
}

// The ball swings by the received slip, which is held afterwards; only the
// next frame before new telemetry shows the held value.
TEST_F(NavigationTest, SlipIsClampedAfterItsAngleWasTaken) {
  struct SlipCase {
    double slip;
    float firstAngle;
    float secondAngle;
    double leftInState;
  };
  // The ball turns by -12 times the slip. A slip of 20 first draws -240, is then held to 12, and
  // the second draw gives -144. Within 12 either way both angles agree.
  const SlipCase cases[] = {{20, -240, -144, 12}, {-20, 240, 144, -12}, {1, -12, -12, 1}, {12, -144, -144, 12}};
  for (const SlipCase& c : cases) {
    SCOPED_TRACE(c.slip);
    state.Slip = c.slip;
    navigation::DrawSlipBall(navigationPage);
    navigation::HoldSlip(state);
    // The list is not restarted in this loop, so the ball is recorded repeatedly and only the last
    // one belongs to this case.
    EXPECT_EQ(lastSprite("Ball").sprite.Angle, c.firstAngle);
    EXPECT_EQ(state.Slip, c.leftInState);
    navigation::DrawSlipBall(navigationPage);
    EXPECT_EQ(lastSprite("Ball").sprite.Angle, c.secondAngle);
    EXPECT_EQ(state.Slip, c.leftInState);
  }
}

TEST_F(NavigationTest, CardTurnsWithHeadingAndNeedlesWithTheCard) {
  struct CardCase {
    double heading;
    double adfBearing;
    double rmiBearing;
    float card;
    float adf;
    float rmi;
  };
  // The card is -(360 - heading) - 30 and a needle is 360 + card + 30 - bearing. Heading 45 gives
  // a card of -345, so a bearing of 45 puts the needle at 0 and 90 puts it at -45.
  const CardCase cases[] = {
      {90, 0, 0, -300, 90, 90},        // mark "27" at the top
      {0, 90, 270, -390, -90, -270},   // ADF points left, at mark "27"
      {45, 45, 90, -345, 0, -45},
      {720, 0, 0, 330, 720, 720},      // angles are not reduced to one turn
  };
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.heading);
    state.Heading = c.heading;
    state.AdfBearing = c.adfBearing;
    state.RmiBearing = c.rmiBearing;
    navigation::DrawCompassAndNeedles(navigationPage);
    EXPECT_EQ(lastSprite("HSI_compass").sprite.Angle, c.card);
    EXPECT_EQ(lastSprite("ADF").sprite.Angle, c.adf);
    EXPECT_EQ(lastSprite("RMI").sprite.Angle, c.rmi);
  }
}

// The needles add the card's angle as the sprite holds it, in single precision.
TEST_F(NavigationTest, NeedlesUseTheCardAngleReadBackFromTheSprite) {
  state.Heading = 0.1;
  navigation::DrawCompassAndNeedles(navigationPage);
  const double card = -(360 - 0.1) - 30;
  const double heldCard = static_cast<float>(card);
  // Makes sure that heading 0.1 tells the two calculations apart; if both rounded to the same
  // angle, the checks below would prove nothing.
  ASSERT_NE(Single(360 + heldCard + 30), Single(360 + card + 30));
  EXPECT_EQ(lastSprite("ADF").sprite.Angle, Single(360 + heldCard + 30));
  EXPECT_EQ(lastSprite("RMI").sprite.Angle, Single(360 + heldCard + 30));
}

TEST_F(NavigationTest, DistanceReadoutIsKilometresWithOneDecimal) {
  // State distances are in metres. 99999 is 99.999 km and rounds up to 100.0, and 123456 km
  // switches to exponent form with four decimals.
  const std::pair<double, const char*> cases[] = {
      {0, "Д 0.0 км"}, {12345, "Д 12.3 км"}, {99999, "Д 100.0 км"}, {123456000, "Д 1.2346E5 км"}};
  for (const auto& [distance, text] : cases) {
    canvas.StartList();
    state.WaypointDistance = distance;
    navigation::DrawDistanceReadout(navigationPage);
    EXPECT_EQ(texts(), std::vector<std::string>{text}) << distance;
  }
}

}  // namespace
}  // namespace mfi
