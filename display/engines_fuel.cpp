/*
 * Draws both engines' gauges and the fuel total from the flight state, one flight-page step for
 * each public function. Two constant records hold what differs between the engines, and the
 * functions loop over them, so the drawing code exists once. Two tests are shared between steps to
 * keep the picture consistent: one picks the curves for the sectors and needles, the other the
 * sector colour, needle picture and RPM text. DrawRpmReadouts must run before DrawScaleAndNeedles,
 * because it sets the pictures with which the needles are then drawn.
 */
#include "display/engines_fuel.h"

#include <array>
#include <string>
#include <string_view>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/layout.h"
#include "display/motion_table.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::engines {
namespace {

namespace cal = calibration;

constexpr Colour kBlack = ColourFromRgba(0, 0, 0, 255);
constexpr Colour kAfterburnerColour = ColourFromRgba(0, 200, 81, 255);
constexpr Colour kOverLimitSector = ColourFromRgba(255, 0, 0, 255);
constexpr Colour kInRangeSector = ColourFromRgba(0, 255, 0, 255);
constexpr Colour kLowFuelColour = ColourFromRgba(255, 0, 0, 255);
constexpr int kSectorClosed = 1;

constexpr std::string_view kAfterburnerMark = "Ф";
constexpr std::string_view kTemperatureLabel = "T";  // Latin
constexpr double kLowFuel = 800;
constexpr ReadoutPlace kFuelLabel{TextRenderer::FuelLabel, 797, 361};
constexpr ReadoutPlace kFuelReadout{TextRenderer::SmallFigures, 797, 381};
constexpr std::string_view kFuelLabelText = "Топливо:";
constexpr std::string_view kFuelUnit = " кг";
constexpr int kFuelDecimals = 0;

// One engine's share of the gauge. The right needle's angle is the negative
// of the left one's curve, so the two sweep as mirror images.
struct EngineSide {
  // The records below are filled by position, and these two members have the same type, as do the
  // two picture names. Swapping such a pair still compiles but shows the wrong value or picture.
  double FlightState::*rpm;
  double FlightState::*temperature;
  double (*sectorStartAngle)(bool expanded, double temperature);
  double sectorCentreX;
  double sectorEndAngle;
  Sprite EngineSprites::*needle;
  std::string_view needlePicture;
  std::string_view afterburnerNeedlePicture;
  // Multiplies the shared curve: a result of 40 turns the left needle to 40 and the right one to
  // -40.
  double needleDirection;
  ReadoutPlace rpmReadout;
  ReadoutPlace afterburnerMark;
  ReadoutBox rpmBox;
  ReadoutPlace temperatureLabel;
  ReadoutPlace temperatureReadout;
  ReadoutBox temperatureBox;
};

constexpr EngineSide kLeft{
    &FlightState::EngineRpmLeft,
    &FlightState::EngineTempLeft,
    cal::LeftTemperatureStartAngle,
    layout::kLeftSectorCentreX,
    layout::kLeftSectorEndAngle,
    &EngineSprites::Engine_Left_Arrow,
    "Engine_Left_Arrow",
    "Engine_Left_Arrow_Red",
    1,
    {TextRenderer::BankAndRpm, 769, 115},
    {TextRenderer::BankAndRpm, 772, 115},
    {765, 115, 800, 137, 2},
    {TextRenderer::BoxedReadouts, 748, 209},
    {TextRenderer::BoxedReadouts, 720, 235},
    {712, 230, 760, 257, -2},
};

constexpr EngineSide kRight{
    &FlightState::EngineRpmRight,
    &FlightState::EngineTempRight,
    cal::RightTemperatureStartAngle,
    layout::kRightSectorCentreX,
    layout::kRightSectorEndAngle,
    &EngineSprites::Engine_Right_Arrow,
    "Engine_Right_Arrow",
    "Engine_Right_Arrow_Red",
    -1,
    {TextRenderer::BankAndRpm, 858, 115},
    {TextRenderer::BankAndRpm, 860, 115},
    {855, 115, 890, 137, 2},
    {TextRenderer::BoxedReadouts, 893, 209},
    {TextRenderer::BoxedReadouts, 900, 235},
    {892, 230, 940, 257, -2},
};

constexpr std::array<const EngineSide*, 2> kLeftThenRight{&kLeft, &kRight};

// Both engines at or above the threshold select the expanded scale and its curves.
bool expandedScale(const FlightState& state) {
  // One engine below the threshold, or a NaN reading, keeps both engines on the full-range scale,
  // since they share one background picture.
  return state.EngineRpmLeft >= cal::kExpandedScaleRpm && state.EngineRpmRight >= cal::kExpandedScaleRpm;
}

bool afterburner(const FlightState& state, const EngineSide& side) {
  // Strictly above: an engine exactly at the threshold still shows its RPM figure.
  return state.*side.rpm > cal::kAfterburnerRpm;
}

void drawRpmReadout(EngineContext& page, const EngineSide& side) {
  Sprite& needle = page.sprites.*side.needle;
  const TextRenderer renderer = side.rpmReadout.renderer;
  if (afterburner(page.state, side)) {
    // The sprite keeps its picture from frame to frame, so both branches set it; otherwise the
    // afterburner picture would remain after the RPM drops. The same goes for the text colour, as
    // both engines write through one renderer.
    needle.Image = page.canvas.FindImage(side.afterburnerNeedlePicture);
    page.canvas.SetTextColour(renderer, kAfterburnerColour);
    DrawReadout(page.canvas, side.afterburnerMark, kAfterburnerMark);
  } else {
    needle.Image = page.canvas.FindImage(side.needlePicture);
    page.canvas.SetTextColour(renderer, kBlack);
    // Halves go to the even neighbour: 92.5 shows 92 and 93.5 shows 94.
    DrawReadout(page.canvas, side.rpmReadout, IntegerText(RoundHalfEvenToInt64(page.state.*side.rpm)));
  }
}

}  // namespace

// Drawn before the bezel, which shows them only through its two curved slits.
void DrawTemperatureSectors(EngineContext& page) {
  const bool expanded = expandedScale(page.state);
  for (const EngineSide* side : kLeftThenRight) {
    const double startAngle = Finite(side->sectorStartAngle(expanded, page.state.*side->temperature));
    // The colour follows this engine's RPM, not its temperature. The temperature only moves the
    // start angle, while the end angle stays fixed.
    page.canvas.FillSector(afterburner(page.state, *side) ? kOverLimitSector : kInRangeSector, kSectorClosed,
                           side->sectorCentreX, layout::kSectorCentreY, layout::kSectorRadius, startAngle,
                           side->sectorEndAngle);
  }
}

void DrawRpmReadouts(EngineContext& page) {
  for (const EngineSide* side : kLeftThenRight) drawRpmReadout(page, *side);
}

void DrawRpmBoxes(EngineContext& page) {
  for (const EngineSide* side : kLeftThenRight) DrawReadoutBox(page.canvas, side->rpmBox);
}

// The red stays set until the next frame restores the renderer's colour
// before its first text, so it shows on the fuel readout alone.
void DrawFuel(EngineContext& page) {
  const double fuel = page.state.Fuel1 + page.state.Fuel2;
  // The total decides, not either part: 500 + 299 turns red, exactly 800 does not. Written as a
  // negation so that NaN also counts as low. Otherwise no colour is set, and the figure takes the
  // one the renderer holds from earlier steps.
  if (!(fuel >= kLowFuel)) page.canvas.SetTextColour(kFuelReadout.renderer, kLowFuelColour);
  DrawReadout(page.canvas, kFuelLabel, kFuelLabelText);
  DrawReadout(page.canvas, kFuelReadout, FixedText(fuel, kFuelDecimals) + std::string(kFuelUnit));
}

void DrawScaleAndNeedles(EngineContext& page) {
  const bool expanded = expandedScale(page.state);
  page.canvas.DrawSprite(expanded ? page.sprites.Engine_Fon_2 : page.sprites.Engine_Fon);
  // Must follow the same choice as the background above, or the needles would point at the wrong
  // marks.
  const Motion& needle = expanded ? motions::kExpandedNeedle : motions::kFullRangeNeedle;
  for (const EngineSide* side : kLeftThenRight) {
    (page.sprites.*side->needle).Angle = Single(side->needleDirection * needle.Curve(page.state.*side->rpm));
  }
  // The left needle is drawn last, so it lies on top wherever the two overlap.
  page.canvas.DrawSprite(page.sprites.*kRight.needle);
  page.canvas.DrawSprite(page.sprites.*kLeft.needle);
}

void DrawTemperatureReadouts(EngineContext& page) {
  for (const EngineSide* side : kLeftThenRight) DrawReadout(page.canvas, side->temperatureLabel, kTemperatureLabel);
  for (const EngineSide* side : kLeftThenRight) {
    // Cut toward zero, unlike the rounded RPM: 649.9 shows 649.
    DrawReadout(page.canvas, side->temperatureReadout, IntegerText(TruncateToInt64(page.state.*side->temperature)));
  }
}

void DrawTemperatureBoxes(EngineContext& page) {
  for (const EngineSide* side : kLeftThenRight) DrawReadoutBox(page.canvas, side->temperatureBox);
}

}  // namespace mfi::engines
