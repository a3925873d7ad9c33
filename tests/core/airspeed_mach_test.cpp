/*
 * Checks what the airspeed and Mach drawing functions put in the draw list for given values of the
 * shared state. A test sets a field of state, calls one airspeed function on airspeedPage and
 * inspects the sprites, texts or boxes recorded by canvas. StartList empties the list between
 * cases, so that onlyText and drawnPictures see just the current one.
 */
#include "display/airspeed_mach.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/frame_error.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

using AirspeedMach = PageFixture;

// The tape moves about 285.2 to the left per unit of Mach: 152.79 - 285.21 = -132.42 at Mach 1.
// Its Y stays fixed.
TEST_F(AirspeedMach, MachTapeSlidesLeftAsMachRises) {
  const struct {
    double mach;
    double x;
  } cases[] = {{0, 152.79}, {1, -132.42}, {2, -417.64}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.Mach = c.mach;
    airspeed::DrawMachTape(airspeedPage);
    const Sprite tape = drawn("Mach_meter");
    EXPECT_NEAR(tape.X, c.x, kCurveTolerance) << "Mach " << c.mach;
    EXPECT_EQ(tape.Y, 392);
  }
}

TEST_F(AirspeedMach, NeedleFollowsTheDialCurveOverTheDial) {
  const struct {
    double airspeed;
    double angle;
  } cases[] = {{0, 62.56}, {100, 77.52}, {300, 140.28}, {600, 242.72}, {1000, 330.83}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.IndicatedAirspeed = c.airspeed;
    airspeed::DrawAirspeedDial(airspeedPage);
    // The dial must be listed before the needle, so that the needle is painted on top.
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"Speed", "Speed_arrow"}));
    EXPECT_NEAR(drawn("Speed_arrow").Angle, c.angle, kCurveTolerance) << "IndicatedAirspeed " << c.airspeed;
  }
}

struct ReadoutCase {
  double value;
  const char* text;
};

TEST_F(AirspeedMach, IndicatedAirspeedReadoutTruncatesTowardZeroAndSaturates) {
  // Truncation drops the fraction, so -0.7 shows 0 without a sign and -1.5 shows -1, not -2.
  // Values beyond 64 bits stop at the signed limits.
  const ReadoutCase cases[] = {{599.9, "599"},
                               {-0.7, "0"},
                               {-1.5, "-1"},
                               {1e300, "9223372036854775807"},
                               {-1e300, "-9223372036854775808"}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.IndicatedAirspeed = c.value;
    airspeed::DrawIndicatedAirspeedReadout(airspeedPage);
    EXPECT_EQ(onlyText(), TextSignature(TextRenderer::BoxedReadouts, 87, 325, kGrey, c.text))
        << "IndicatedAirspeed " << c.value;
  }
}

TEST_F(AirspeedMach, TrueAirspeedReadsInKilometresPerHourWithCyrillicI) {
  // The suffix is U+0438 in UTF-8, not a Latin look-alike.
  const ReadoutCase cases[] = {{100, "360\xD0\xB8"},
                               {99.99, "359\xD0\xB8"},
                               {-1, "-3\xD0\xB8"},
                               {1e300, "9223372036854775807\xD0\xB8"}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.TrueAirspeed = c.value;
    airspeed::DrawTrueAirspeedReadout(airspeedPage);
    EXPECT_EQ(onlyText(), TextSignature(TextRenderer::SpeedsAndDistance, 100, 535, kGrey, c.text))
        << "TrueAirspeed " << c.value;
  }
}

TEST_F(AirspeedMach, MachReadoutHasTwoDecimals) {
  // Unlike the airspeed readouts, this one rounds: 0.856 gives 0.86, where truncation would give
  // 0.85.
  const ReadoutCase cases[] = {{0.856, "0.86"}, {1, "1.00"}, {0, "0.00"}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.Mach = c.value;
    airspeed::DrawMachReadout(airspeedPage);
    EXPECT_EQ(onlyText(), TextSignature(TextRenderer::SmallFigures, 87, 359, kDigitGreen, c.text)) << "Mach " << c.value;
  }
}

TEST_F(AirspeedMach, IndicatedAirspeedBoxIsATwoPixelBlackFrame) {
  airspeed::DrawIndicatedAirspeedBox(airspeedPage);
  const auto boxes = recorded<BoxOp>();
  ASSERT_EQ(boxes.size(), 1u);
  const BoxOp& box = boxes[0];
  EXPECT_EQ(std::vector<int>({box.x1, box.y1, box.x2, box.y2, box.filled, box.thickness}),
            std::vector<int>({85, 326, 135, 345, 0, 2}));
  EXPECT_EQ(std::vector<int>({box.r, box.g, box.b}), std::vector<int>({0, 0, 0}));
}

TEST_F(AirspeedMach, AirspeedBeyondTheSingleRangeStopsAtTheNeedle) {
  state.IndicatedAirspeed = 1e300;
  // The dial is listed before the needle fails, so the list keeps Speed alone.
  EXPECT_THROW(airspeed::DrawAirspeedDial(airspeedPage), FrameError);
  EXPECT_EQ(drawnPictures(), std::vector<std::string>{"Speed"});
}

}  // namespace
}  // namespace mfi
