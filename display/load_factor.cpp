#include "display/load_factor.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "display/conversions.h"
#include "display/motion_table.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::load_factor {
namespace {

// The readout rides with the pointer: both texts hang this many rows below
// its rounded offset.
constexpr ReadoutPlace kWholePart{TextRenderer::LoadFactorWholePart, 83, 71};
constexpr ReadoutPlace kTenths{TextRenderer::SmallFigures, 103, 77};
// Set here every frame; the Mach and pressure readouts drawn later use it too.
constexpr Colour kTenthsColour = ColourFromRgba(50, 60, 50, 255);

// "1." for 1.3 g. A negative load factor carries its sign here once, even when
// its whole part is 0 ("-0." for -0.5 g).
std::string wholePartText(double normalLoad) {
  const std::int64_t whole = TruncateToInt64(normalLoad);
  const std::string sign = normalLoad < 0 && whole == 0 ? "-" : "";
  return sign + IntegerText(whole) + ".";
}

// The tenths digit, truncated and without a sign of its own: "3" for both 1.3 and -1.3 g.
std::string tenthsText(double normalLoad) {
  const double fraction = normalLoad - std::trunc(normalLoad);
  return IntegerText(TruncateToInt64(std::fabs(fraction) * 10));
}

}  // namespace

void DrawScaleAndPointer(LoadFactorContext& page) {
  page.canvas.DrawSprite(page.sprites.G_meter);
  Sprite& pointer = page.sprites.G_meter_arrow;
  pointer.OffsetY = SpriteField(motions::kLoadFactorPointer, page.state.NormalLoad);
  page.canvas.DrawSprite(pointer);
}

void DrawReadout(LoadFactorContext& page) {
  page.canvas.SetTextColour(kTenths.renderer, kTenthsColour);
  const double riding = RoundHalfEven(page.sprites.G_meter_arrow.OffsetY);
  const double normalLoad = page.state.NormalLoad;
  page.canvas.DrawText(kWholePart.renderer, kWholePart.x, CheckedInt32(riding + kWholePart.y),
                       wholePartText(normalLoad));
  page.canvas.DrawText(kTenths.renderer, kTenths.x, CheckedInt32(riding + kTenths.y), tenthsText(normalLoad));
}

}  // namespace mfi::load_factor
