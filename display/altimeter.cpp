/*
 * Draws the altimeter in separate pieces on the page's canvas. Readouts cut a state value to whole
 * units, or to one decimal for the pressure, turn it into text and place it; the needles store an
 * angle in their sprite and then draw it. The dial has to be painted before the needles, or it
 * would cover them.
 */
#include "display/altimeter.h"

#include <cmath>
#include <string>

#include "display/conversions.h"
#include "display/motion_table.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::altimeter {
namespace {

constexpr double kMetresPerKilometre = 1000;

// Shares its text renderer with the kilometre readout, so a colour set for one also shows in the
// other.
constexpr ReadoutPlace kAltitudeReadout{TextRenderer::BoxedReadouts, 657, 325};
constexpr ReadoutPlace kRadarAltitudeReadout{TextRenderer::RadarAltitude, 645, 535};
constexpr ReadoutPlace kPressureReadout{TextRenderer::SmallFigures, 570, 475};
constexpr ReadoutPlace kKilometreReadout{TextRenderer::BoxedReadouts, 547, 425};

// Fitted around the altitude text, which starts at column 657, two columns inside the left edge;
// move both together.
constexpr ReadoutBox kAltitudeBox{655, 326, 715, 345, 2};
constexpr ReadoutBox kKilometreBox{540, 426, 574, 445, 2};

// Latin letters: "p" marks the radar altitude, "P" the pressure setting.
constexpr std::string_view kRadarAltitudeSuffix = "p";
constexpr std::string_view kPressurePrefix = "P";
constexpr int kPressureDecimals = 1;

}  // namespace

void DrawAltitudeReadout(AltimeterContext& page) {
  DrawReadout(page.canvas, kAltitudeReadout, IntegerText(TruncateToInt64(page.state.Altitude)));
}

void DrawRadarAltitudeReadout(AltimeterContext& page) {
  DrawReadout(page.canvas, kRadarAltitudeReadout,
              IntegerText(TruncateToInt64(page.state.RadarAltitude)) + std::string(kRadarAltitudeSuffix));
}

void DrawAltitudeBox(AltimeterContext& page) { DrawReadoutBox(page.canvas, kAltitudeBox); }

void DrawDial(AltimeterContext& page) { page.canvas.DrawSprite(page.sprites.Alt); }

void DrawPressureReadout(AltimeterContext& page) {
  DrawReadout(page.canvas, kPressureReadout,
              std::string(kPressurePrefix).append(FixedText(page.state.PressureSetting, kPressureDecimals)));
}

void DrawKilometreReadout(AltimeterContext& page) {
  // Cuts towards zero: 12999 m shows 12, and -500 m shows 0.
  DrawReadout(page.canvas, kKilometreReadout,
              IntegerText(TruncateToInt64(page.state.Altitude / kMetresPerKilometre)));
}

void DrawKilometreBox(AltimeterContext& page) { DrawReadoutBox(page.canvas, kKilometreBox); }

// The short needle turns once per 10 km, the long one once per kilometre; the
// long one is drawn last, over the short one.
void DrawNeedles(AltimeterContext& page) {
  // The short needle takes k with its whole part: at 12345 m it gets 12.345, while the long one
  // gets about 345.
  const double k = page.state.Altitude / kMetresPerKilometre;
  page.sprites.Alt_KM.Angle = SpriteField(motions::kAltimeterShortNeedle, k);
  page.canvas.DrawSprite(page.sprites.Alt_KM);

  // Metres beyond the whole kilometres, with the altitude's sign.
  const double m = (k - std::trunc(k)) * kMetresPerKilometre;
  page.sprites.Alt_M.Angle = SpriteField(motions::kAltimeterLongNeedle, m);
  page.canvas.DrawSprite(page.sprites.Alt_M);
}

}  // namespace mfi::altimeter
