#include "display/airspeed_mach.h"

#include <string>
#include <string_view>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/motion_table.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::airspeed {
namespace {

constexpr ReadoutPlace kIndicatedAirspeedReadout{TextRenderer::BoxedReadouts, 87, 325};
// A 2-pixel black frame just outside the indicated airspeed readout.
constexpr ReadoutBox kIndicatedAirspeedBox{85, 326, 135, 345, 2};

constexpr ReadoutPlace kTrueAirspeedReadout{TextRenderer::SpeedsAndDistance, 100, 535};
// Cyrillic small i (U+0438), the mark of the true airspeed.
constexpr std::string_view kTrueAirspeedSuffix = "\u0438";

constexpr ReadoutPlace kMachReadout{TextRenderer::SmallFigures, 87, 359};
constexpr int kMachReadoutDecimals = 2;

}  // namespace

void DrawMachTape(AirspeedContext& page) {
  Sprite& tape = page.sprites.Mach_meter;
  tape.X = SpriteField(motions::kMachTape, page.state.Mach);
  page.canvas.DrawSprite(tape);
}

void DrawAirspeedDial(AirspeedContext& page) {
  page.canvas.DrawSprite(page.sprites.Speed);
  Sprite& needle = page.sprites.Speed_arrow;
  needle.Angle = SpriteField(motions::kAirspeedNeedle, page.state.IndicatedAirspeed);
  page.canvas.DrawSprite(needle);
}

void DrawIndicatedAirspeedReadout(AirspeedContext& page) {
  DrawReadout(page.canvas, kIndicatedAirspeedReadout, IntegerText(TruncateToInt64(page.state.IndicatedAirspeed)));
}

void DrawTrueAirspeedReadout(AirspeedContext& page) {
  const double kmh = page.state.TrueAirspeed * calibration::kMetresPerSecondToKmh;
  const std::string text = IntegerText(TruncateToInt64(kmh)) + std::string(kTrueAirspeedSuffix);
  DrawReadout(page.canvas, kTrueAirspeedReadout, text);
}

void DrawIndicatedAirspeedBox(AirspeedContext& page) {
  DrawReadoutBox(page.canvas, kIndicatedAirspeedBox);
}

void DrawMachReadout(AirspeedContext& page) {
  // The renderer carries the colour the load factor readout gave it earlier in this frame.
  DrawReadout(page.canvas, kMachReadout, FixedText(page.state.Mach, kMachReadoutDecimals));
}

}  // namespace mfi::airspeed
