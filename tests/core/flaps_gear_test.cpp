/*
 * Checks how flap, airbrake and gear values become bars and lamps over the instrument's picture.
 * Each test sets the flight state, draws one part or the whole page, and reads the recorded boxes.
 * The two kinds of bar round at different points of their sums, and an edge that does not fit in
 * 32 bits raises a frame error, which leaves the operations recorded so far in the list.
 */
#include <gtest/gtest.h>

#include <limits>

#include "display/flaps_gear.h"
#include "display/frame_error.h"
#include "page_fixture.h"

namespace mfi {
namespace {

using FlapsGearTest = PageFixture;

TEST_F(FlapsGearTest, GearDownDrawsPictureBarsAndLampsInOrder) {
  state.Flaps = 1;
  state.Airbrake = 1;
  state.GearDown = 1;
  drawInstrument("flaps and gear");
  // Flaps at 1 move the bars' lower edge from 499 to 511; the airbrake at 1 moves its upper edge
  // from 430 to 415 over a fixed lower edge.
  const std::vector<std::string> expected = {
      "sprite PPI",
      "box 749,499,785,511 filled 1 thickness 0 00FF00",
      "box 884,499,920,511 filled 1 thickness 0 00FF00",
      "box 826,415,845,430 filled 1 thickness 0 00FF00",
      "box 829,515,840,535 filled 1 thickness -2 00FF00",
      "box 799,548,810,568 filled 1 thickness -2 00FF00",
      "box 860,548,871,568 filled 1 thickness -2 00FF00",
  };
  EXPECT_EQ(signatures(), expected);
}

TEST_F(FlapsGearTest, FlapEdgeRoundsHalvesToEven) {
  // The edge is 499 + 12 x, rounded after the addition: 0.125 gives 500.5 and so 500, whereas
  // rounding 1.5 first would give 501. Values above 1 are not held back: 1.5 gives 517.
  const std::pair<double, int> cases[] = {{0, 499}, {0.125, 500}, {0.375, 504}, {0.5, 505}, {1, 511}, {1.5, 517}};
  for (const auto& [flaps, edge] : cases) {
    canvas.StartList();
    state.Flaps = flaps;
    flaps_gear::DrawFlapBars(flapsGearPage);
    const std::vector<BoxOp> bars = recorded<BoxOp>();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].y2, edge) << flaps;
    EXPECT_EQ(bars[1].y2, edge) << flaps;
  }
}

TEST_F(FlapsGearTest, AirbrakeEdgeRoundsHalvesToEven) {
  // 0.9: 15 x 0.9 rounds to 13.5 before it is taken from 15, leaving 1.5, which
  // rounds to 2; multiplied and subtracted in one fused step it would be
  // 1.4999999999999996, rounded to 1, on a processor that has one.
  const std::pair<double, int> cases[] = {{0, 430},   {0.5, 423}, {1, 415}, {2, 400},
                                          {0.1, 429}, {0.3, 425}, {0.9, 417}};
  for (const auto& [airbrake, edge] : cases) {
    canvas.StartList();
    state.Airbrake = airbrake;
    flaps_gear::DrawAirbrakeBar(flapsGearPage);
    const std::vector<BoxOp> bars = recorded<BoxOp>();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].y1, edge) << airbrake;
  }
}

TEST_F(FlapsGearTest, GearLampsOnlyAtExactlyOne) {
  // The comparison is exact, so 0.999 and 1.001 light no lamp, and the three lamps come on
  // together.
  const std::pair<double, std::size_t> cases[] = {{0.999, 0}, {1, 3}, {1.001, 0}, {0, 0}, {-1, 0}};
  for (const auto& [gear, lamps] : cases) {
    canvas.StartList();
    state.GearDown = gear;
    flaps_gear::DrawGearLamps(flapsGearPage);
    EXPECT_EQ(recorded<BoxOp>().size(), lamps) << gear;
  }
}

TEST_F(FlapsGearTest, EdgesUpToTheThirtyTwoBitLimitAreDrawn) {
  state.Flaps = 178956929;       // 12 x + 499 = 2147483647
  state.Airbrake = -143165547.8;  // (15 - 15 x) rounds to 2147483232, + 415 = 2147483647
  flaps_gear::DrawFlapBars(flapsGearPage);
  flaps_gear::DrawAirbrakeBar(flapsGearPage);
  const std::vector<BoxOp> bars = recorded<BoxOp>();
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].y2, std::numeric_limits<std::int32_t>::max());
  // Index 2 is the airbrake bar, drawn after the two flap bars.
  EXPECT_EQ(bars[2].y1, std::numeric_limits<std::int32_t>::max());
}

// A bar edge beyond 32 bits ends the frame at its step: what was drawn before
// stays, nothing after it is drawn.
TEST_F(FlapsGearTest, EdgeBeyondThirtyTwoBitsEndsTheFrameAtItsStep) {
  struct RangeCase {
    double flaps;
    double airbrake;
    const char* lastDrawn;
  };
  // 12 x 178956930 + 499 is 2147483659, twelve past the limit, so the first flap bar already
  // fails. For the airbrake at -143165559, 15 - 15 x is 2147483400 and fits, but adding 415 gives
  // 2147483815. Flaps at 0 still record two bars of no height, so the second of them is the last
  // operation there.
  const RangeCase cases[] = {
      {178956930, 0, "sprite PPI"},
      {1e300, 0, "sprite PPI"},
      {-1e10, 0, "sprite PPI"},
      {0, -143165559, "box 884,499,920,499 filled 1 thickness 0 00FF00"},  // fits only without its + 415
      {0, 1e9, "box 884,499,920,499 filled 1 thickness 0 00FF00"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flaps << " / " << c.airbrake);
    canvas.StartList();
    state.Flaps = c.flaps;
    state.Airbrake = c.airbrake;
    // With the gear down the lamps would follow, so their absence shows that the page stopped.
    state.GearDown = 1;
    EXPECT_THROW(DrawFlightPage(page), FrameError);
    ASSERT_FALSE(canvas.list().ops.empty());
    EXPECT_EQ(Signature(canvas.list().ops.back()), c.lastDrawn);
  }
}

}  // namespace
}  // namespace mfi
