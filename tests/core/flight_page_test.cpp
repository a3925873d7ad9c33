#include "display/flight_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "display/airspeed_mach.h"
#include "display/angle_of_attack.h"
#include "display/attitude_indicator.h"
#include "display/frame_error.h"
#include "display/load_factor.h"
#include "display/vertical_speed.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

using FlightPage = PageFixture;

TEST(FlightPageSteps, AttitudeSpeedsAndLeftScalesSitAtTheirPlacesInTheDrawOrder) {
  for (std::size_t i = 0; i < kFlightPageSteps.size(); ++i) {
    EXPECT_EQ(kFlightPageSteps[i].number, static_cast<int>(i) + 1);
  }
  const struct {
    int number;
    void (*draw)(PageContext&);
  } places[] = {
      {1, attitude::DrawPitchTape},
      {2, airspeed::DrawMachTape},
      {3, attitude::DrawDirectorPitchBar},
      {5, attitude::DrawBezel},
      {6, attitude::DrawBankScaleLabels},
      {7, attitude::DrawBankReadout},
      {8, load_factor::DrawScaleAndPointer},
      {9, load_factor::DrawReadout},
      {10, attitude::DrawDirectorBankBar},
      {11, attitude::DrawAircraftSymbol},
      {12, vertical_speed::DrawScaleAndNeedle},
      {13, vertical_speed::DrawReadout},
      {14, airspeed::DrawAirspeedDial},
      {15, airspeed::DrawIndicatedAirspeedReadout},
      {16, airspeed::DrawTrueAirspeedReadout},
      {19, airspeed::DrawIndicatedAirspeedBox},
      {21, airspeed::DrawMachReadout},
      {22, angle_of_attack::DrawScaleAndPointer},
  };
  for (const auto& place : places) {
    EXPECT_EQ(kFlightPageSteps[static_cast<std::size_t>(place.number - 1)].draw, place.draw)
        << "step " << place.number;
  }
}

// One line per op: sprites by picture (their values are checked per
// instrument), texts with renderer, place and the colour they are drawn in.
std::string describe(const RecordedOp& op) {
  if (const auto* sprite = std::get_if<SpriteOp>(&op)) return "sprite " + sprite->image;
  if (const auto* text = std::get_if<TextOp>(&op)) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08X", static_cast<unsigned>(text->colour));
    return "text " + std::string(TextRendererName(text->renderer)) + " " + std::to_string(text->x) + "," +
           std::to_string(text->y) + " " + colour + " " + text->text;
  }
  if (const auto* box = std::get_if<BoxOp>(&op)) {
    char line[96];
    std::snprintf(line, sizeof line, "box %d,%d %d,%d filled %d thickness %d %02X%02X%02X", box->x1, box->y1,
                  box->x2, box->y2, box->filled, box->thickness, box->r, box->g, box->b);
    return line;
  }
  return OpToJson(op);
}

TEST_F(FlightPage, FrameDrawsTheseInstrumentsInPainterOrderAndTheirColours) {
  state.Pitch = 5;
  state.DirectorPitch = 3;
  state.Bank = -20.4;
  state.DirectorBank = -10;
  state.Mach = 0.85;
  state.IndicatedAirspeed = 650.3;
  state.TrueAirspeed = 200;
  state.NormalLoad = 2.47;
  state.VerticalSpeed = -3.2;
  state.AngleOfAttack = 6;
  // Colours the engine and fuel readouts may have left from the previous frame.
  canvas.SetTextColour(TextRenderer::OmegaFont9, ColourFromRgba(255, 0, 0, 255));
  canvas.SetTextColour(TextRenderer::OmegaFont5, ColourFromRgba(255, 0, 0, 255));

  DrawFlightPage(page);

  const std::vector<std::string> expected = {
      "sprite ADI_pitch",
      "sprite Mach_meter",
      "sprite DRP",
      "sprite Main_minus_ADI",
      "text OmegaFont1 459,333 FFFFFFFF 60",
      "text OmegaFont1 333,333 FFFFFFFF 60",
      "text OmegaFont1 280,287 FFFFFFFF 30",
      "text OmegaFont1 512,287 FFFFFFFF 30",
      "text OmegaFont9 230,280 FF000000 20",
      "sprite G_meter",
      "sprite G_meter_arrow",
      "text OmegaFont3 83,192 FF323232 2.",
      "text OmegaFont5 103,198 FF323C32 4",
      "sprite DRB",
      "sprite Plane",
      "sprite Vertical_speed",
      "sprite Vertical_speed_arrow",
      "text OmegaFont2 630,120 FF323232 - 3",
      "sprite Speed",
      "sprite Speed_arrow",
      "text OmegaFont4 87,325 FF323232 650",
      "text OmegaFont2 100,535 FF323232 720\xD0\xB8",
      "box 85,326 135,345 filled 0 thickness 2 000000",
      "text OmegaFont5 87,359 FF323C32 0.85",
      "sprite AOA",
      "sprite AOA_arrow",
  };
  // The other instruments' ops lie in between; these must come once each, in this order.
  std::vector<std::string> ours;
  for (const RecordedOp& op : canvas.ops()) {
    std::string line = describe(op);
    if (std::find(expected.begin(), expected.end(), line) != expected.end()) ours.push_back(std::move(line));
  }
  EXPECT_EQ(ours, expected);
}

TEST_F(FlightPage, AnAirspeedBeyondTheSingleRangeEndsTheFrameAtTheNeedle) {
  state.IndicatedAirspeed = 1e300;
  EXPECT_THROW(DrawFlightPage(page), FrameError);
  ASSERT_FALSE(canvas.ops().empty());
  EXPECT_EQ(describe(canvas.ops().back()), "sprite Speed");
}

}  // namespace
}  // namespace mfi
