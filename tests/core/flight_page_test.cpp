/*
 * Checks the flight page as a whole: the numbered table of steps, the operations they record in
 * painter's order, and what a frame leaves behind in the flight state. Tests set the state, call
 * DrawFlightPage and compare the canvas's list as short signatures. Drawing also writes to the
 * state, since navigation values are limited there once they are drawn, so a second frame on the
 * same state can differ from the first. Values too large for single precision either stop at a
 * limit or end the page with a frame error.
 */
#include "display/flight_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/frame_error.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

using FlightPage = PageFixture;

TEST(FlightPageSteps, AreNumberedOneToFortyThreeInOrder) {
  for (std::size_t i = 0; i < kFlightPageSteps.size(); ++i) {
    // Numbers start at 1 and indexes at 0, so the step at index 0 carries number 1.
    EXPECT_EQ(kFlightPageSteps[i].number, static_cast<int>(i) + 1);
    EXPECT_NE(kFlightPageSteps[i].draw, nullptr);
  }
}

// The whole page, op by op: every instrument's items at their steps, in
// painter's order, with the colour each text is drawn in.
TEST_F(FlightPage, DrawsEveryItemAtItsStepWithItsColours) {
  state.Pitch = 5;
  state.DirectorPitch = 3;
  state.Bank = -20.4;
  state.DirectorBank = -10;
  state.Mach = 0.85;
  // Several readouts differ from the value set here: a true airspeed of 200 is shown as 720, which
  // is 200 x 3.6, the bank of -20.4 as 20 without its sign, and the load of 2.47 as "2." and "4"
  // in two separate texts.
  state.IndicatedAirspeed = 650.3;
  state.TrueAirspeed = 200;
  state.NormalLoad = 2.47;
  state.VerticalSpeed = -3.2;
  state.AngleOfAttack = 6;
  state.GearDown = 1;
  // Colours the engine and fuel readouts may have left from the previous frame.
  canvas.SetTextColour(TextRenderer::BankAndRpm, ColourFromRgba(255, 0, 0, 255));
  canvas.SetTextColour(TextRenderer::SmallFigures, ColourFromRgba(255, 0, 0, 255));

  DrawFlightPage(page);

  // The number after an entry is its step; entries without one belong to the step above. Values
  // not set in this test keep their start values, so both engines stand at 0 and get the
  // full-range scale, the fuel of 0 is red, and flaps and airbrake give bars of no height. The
  // order within a step counts too, as later items cover earlier ones.
  const std::vector<std::string> expected = {
      "sprite ADI_pitch",                                   // 1
      "sprite Mach_meter",                                  // 2
      "sprite DRP",                                         // 3
      "sector FF00FF00 550,188 r 300 end 60",               // 4
      "sector FF00FF00 1120,188 r 300 end 135",
      "sprite Main_minus_ADI",                              // 5
      "text OmegaFont1 459,333 FFFFFFFF 60",                // 6
      "text OmegaFont1 333,333 FFFFFFFF 60",
      "text OmegaFont1 280,287 FFFFFFFF 30",
      "text OmegaFont1 512,287 FFFFFFFF 30",
      "text OmegaFont9 230,280 FF000000 20",                // 7
      "sprite G_meter",                                     // 8
      "sprite G_meter_arrow",
      "text OmegaFont3 83,192 FF323232 2.",                 // 9
      "text OmegaFont5 103,198 FF323C32 4",
      "sprite DRB",                                         // 10
      "sprite Plane",                                       // 11
      "sprite Vertical_speed",                              // 12
      "sprite Vertical_speed_arrow",
      "text OmegaFont2 630,120 FF323232 - 3",               // 13
      "sprite Speed",                                       // 14
      "sprite Speed_arrow",
      "text OmegaFont4 87,325 FF323232 650",                // 15
      "text OmegaFont2 100,535 FF323232 720и",              // 16
      "text OmegaFont4 657,325 FF323232 0",                 // 17
      "text OmegaFont7 645,535 FF5F8168 0p",                // 18
      "box 85,326,135,345 filled 0 thickness 2 000000",     // 19
      "box 655,326,715,345 filled 0 thickness 2 000000",    // 20
      "text OmegaFont5 87,359 FF323C32 0.85",               // 21
      "sprite AOA",                                         // 22
      "sprite AOA_arrow",
      "sprite Alt",                                         // 23
      "text OmegaFont5 570,475 FF323C32 P760.0",            // 24
      "text OmegaFont4 547,425 FF323232 0",                 // 25
      "box 540,426,574,445 filled 0 thickness 2 000000",    // 26
      "sprite Alt_KM",                                      // 27
      "sprite Alt_M",
      "sprite HSI_fon",                                     // 28
      "rect FF000000",                                      // 29
      "rect FF000000",                                      // 30
      "sprite HSI_compass",                                 // 31
      "sprite ADF",
      "sprite RMI",
      "sprite Slide_ball",                                  // 32
      "sprite Ball",
      "text OmegaFont2 460,543 FF323232 Д 0.0 км",          // 33
      "text OmegaFont9 769,115 FF000000 0",                 // 34
      "text OmegaFont9 858,115 FF000000 0",
      "box 765,115,800,137 filled 0 thickness 2 000000",    // 35
      "box 855,115,890,137 filled 0 thickness 2 000000",
      "text OmegaFont6 797,361 FF323232 Топливо:",          // 36
      "text OmegaFont5 797,381 FFFF0000 0 кг",
      "sprite Engine_Fon",                                  // 37
      "sprite Engine_Right_Arrow",
      "sprite Engine_Left_Arrow",
      "text OmegaFont4 748,209 FF323232 T",                 // 38
      "text OmegaFont4 893,209 FF323232 T",
      "text OmegaFont4 720,235 FF323232 0",
      "text OmegaFont4 900,235 FF323232 0",
      "box 712,230,760,257 filled 0 thickness -2 000000",   // 39
      "box 892,230,940,257 filled 0 thickness -2 000000",
      "sprite PPI",                                         // 40
      "box 749,499,785,499 filled 1 thickness 0 00FF00",    // 41
      "box 884,499,920,499 filled 1 thickness 0 00FF00",
      "box 826,430,845,430 filled 1 thickness 0 00FF00",    // 42
      "box 829,515,840,535 filled 1 thickness -2 00FF00",   // 43
      "box 799,548,810,568 filled 1 thickness -2 00FF00",
      "box 860,548,871,568 filled 1 thickness -2 00FF00",
  };
  EXPECT_EQ(signatures(), expected);
}

// The ball swings by the slip as received; the page then holds the slip and
// both deviations in the flight state, where the next frame finds them.
TEST_F(FlightPage, HoldsTheNavigationValuesInTheStateOnceTheirItemsAreDrawn) {
  state.Slip = 20;
  state.CourseDeviation = 3;
  state.GlideslopeDeviation = -2;
  DrawFlightPage(page);
  // The ball turns by -12 for each unit of slip: the received 20 gives -240. The slip is limited
  // to 12 only after that.
  EXPECT_EQ(lastSprite("Ball").sprite.Angle, -240);
  EXPECT_EQ(state.Slip, 12);
  EXPECT_EQ(state.CourseDeviation, 1);
  EXPECT_EQ(state.GlideslopeDeviation, -1);
  canvas.StartList();
  DrawFlightPage(page);
  // Nothing refreshes the state between the two frames, so this one starts from the held 12 and
  // gives -144.
  EXPECT_EQ(lastSprite("Ball").sprite.Angle, -144);
}

// A value whose curve leaves the single range is stored as infinity. A
// limited pointer or bar then sits at its stop and the page goes on; only a
// sprite that reaches drawing with an infinite position or angle ends the
// page, right before it.
TEST_F(FlightPage, ValuesBeyondTheSingleRangeStopAtALimitOrEndThePageAtTheirSprite) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(FlightState& state);
    const char* lastDrawnBeforeTheError;  // nullptr: the page is drawn whole
  };
  // The largest single is about 3.4e38, so 1e39 is already beyond it, while 6e25 is not: there it
  // is the needle's curve that leaves the range. The right engine at 50 keeps the full-range
  // scale. For the altitude, the page gets through its figures and box at steps 25 and 26 and
  // stops at the sprite of step 27. The pitch fails at the first sprite of the page, so nothing is
  // drawn before it.
  const Case cases[] = {
      {"angle of attack 1E39", [](FlightState& s) { s.AngleOfAttack = 1e39; }, nullptr},
      {"director pitch -1E39", [](FlightState& s) { s.DirectorPitch = -1e39; }, nullptr},
      {"altitude 1E300", [](FlightState& s) { s.Altitude = 1e300; },
       "box 540,426,574,445 filled 0 thickness 2 000000"},
      // Both needles are set before either is drawn; the right one is drawn first.
      {"left RPM 6E25, right 50",
       [](FlightState& s) {
         s.EngineRpmLeft = 6e25;
         s.EngineRpmRight = 50;
       },
       "sprite Engine_Right_Arrow"},
      {"airspeed 1E39", [](FlightState& s) { s.IndicatedAirspeed = 1e39; }, "sprite Speed"},
      {"Mach tape offset 1E39", [](FlightState& s) { s.Mach = 1e39; }, "sprite ADI_pitch"},
      {"pitch tape offset 1E39", [](FlightState& s) { s.Pitch = 1e39; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.StartList();
    // Going back to the start values leaves the value set by this case as the single extreme one;
    // otherwise an earlier one could end the page first.
    state.setStartValues();
    c.set(state);
    if (c.lastDrawnBeforeTheError == nullptr) {
      EXPECT_NO_THROW(DrawFlightPage(page));
      continue;
    }
    EXPECT_THROW(DrawFlightPage(page), FrameError);
    // The list may be empty, as in the pitch case, and back() must not be called then; the empty
    // text stands for that result.
    const std::string last = canvas.list().ops.empty() ? "" : Signature(canvas.list().ops.back());
    EXPECT_EQ(last, c.lastDrawnBeforeTheError);
  }
  // The limited ones at their stops.
  state.setStartValues();
  state.AngleOfAttack = 1e39;
  state.DirectorPitch = -1e39;
  canvas.StartList();
  DrawFlightPage(page);
  // Infinity is cut to the end of the pointer's travel, -28, before the sprite is drawn, so the
  // check for infinite angles finds nothing to object to.
  EXPECT_EQ(lastSprite("AOA_arrow").sprite.Angle, -28);
  EXPECT_EQ(lastSprite("DRP").sprite.OffsetY, 88);
}

}  // namespace
}  // namespace mfi
