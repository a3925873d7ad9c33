#include "display/airspeed_mach.h"

#include <string>
#include <string_view>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/text_format.h"

namespace mfi::airspeed {
namespace {

constexpr int kIndicatedAirspeedReadoutX = 87;
constexpr int kIndicatedAirspeedReadoutY = 325;

constexpr int kTrueAirspeedReadoutX = 100;
constexpr int kTrueAirspeedReadoutY = 535;
// Cyrillic small i (U+0438), the mark of the true airspeed.
constexpr std::string_view kTrueAirspeedSuffix = "\u0438";

// A 2-pixel black frame just outside the indicated airspeed readout.
constexpr int kBoxLeft = 85;
constexpr int kBoxTop = 326;
constexpr int kBoxRight = 135;
constexpr int kBoxBottom = 345;
constexpr int kBoxNotFilled = 0;
constexpr int kBoxThickness = 2;

constexpr int kMachReadoutX = 87;
constexpr int kMachReadoutY = 359;
constexpr int kMachReadoutDecimals = 2;

}  // namespace

void DrawMachTape(PageContext& page) {
  Sprite& tape = page.sprites.Mach_meter;
  tape.X = Single(calibration::kMachTapeX0 - calibration::kMachTapePixelsPerMach * page.state.Mach);
  page.canvas.DrawSprite(tape);
}

void DrawAirspeedDial(PageContext& page) {
  page.canvas.DrawSprite(page.sprites.Speed);
  Sprite& needle = page.sprites.Speed_arrow;
  needle.Angle = Single(calibration::kAirspeedNeedleAngle(page.state.IndicatedAirspeed));
  page.canvas.DrawSprite(needle);
}

void DrawIndicatedAirspeedReadout(PageContext& page) {
  page.canvas.DrawText(TextRenderer::BoxedReadouts, kIndicatedAirspeedReadoutX, kIndicatedAirspeedReadoutY,
                       IntegerText(TruncateToInt64(page.state.IndicatedAirspeed)));
}

void DrawTrueAirspeedReadout(PageContext& page) {
  const double kmh = page.state.TrueAirspeed * calibration::kMetresPerSecondToKmh;
  const std::string text = IntegerText(TruncateToInt64(kmh)) + std::string(kTrueAirspeedSuffix);
  page.canvas.DrawText(TextRenderer::SpeedsAndDistance, kTrueAirspeedReadoutX, kTrueAirspeedReadoutY, text);
}

void DrawIndicatedAirspeedBox(PageContext& page) {
  page.canvas.DrawBox(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBoxNotFilled, kBoxThickness, 0, 0, 0);
}

void DrawMachReadout(PageContext& page) {
  // OmegaFont5 carries the colour the load factor readout gave it earlier in this frame.
  page.canvas.DrawText(TextRenderer::SmallFigures, kMachReadoutX, kMachReadoutY,
                       FixedText(page.state.Mach, kMachReadoutDecimals));
}

}  // namespace mfi::airspeed
