#include "display/load_factor.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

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

// How far a whole part's text reaches in its renderer (Arial, 17 points at
// 96 dots per inch): the advance of each of its characters.
constexpr int kMinusAdvance = 8;
constexpr int kDigitAdvance = 13;
constexpr int kPointAdvance = 6;
constexpr int kGapBeforeTenths = 1;

int textAdvance(std::string_view text) {
  int advance = 0;
  for (const char c : text) advance += c == '-' ? kMinusAdvance : c == '.' ? kPointAdvance : kDigitAdvance;
  return advance;
}

// Where the tenths digit stands. A positive reading keeps its fixed place,
// which a one-digit whole part just clears; below zero the minus sign
// widens the whole part, and the digit follows its text so that the point
// stays visible ("-0." then "4", not "-04").
int tenthsX(double normalLoad, std::string_view wholePart) {
  if (!(normalLoad < 0)) return kTenths.x;
  return kWholePart.x + textAdvance(wholePart) + kGapBeforeTenths;
}

// The tenths digit, truncated and without a sign of its own: "3" for both 1.3 and -1.3 g.
// It is taken from ten times the reading, not from the fraction times ten:
// 2.4 - 2 is 0.3999... in binary and would show "3", while 10 x 2.4 rounds to 24.
std::string tenthsText(double normalLoad) {
  const double whole = std::trunc(normalLoad);
  // Every reading from 2^52 g on is whole, and ten times it may not fit a double.
  if (whole == normalLoad) return "0";
  return IntegerText(TruncateToInt64(std::fabs(std::trunc(10 * normalLoad) - 10 * whole)));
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
  const std::string wholePart = wholePartText(normalLoad);
  page.canvas.DrawText(kWholePart.renderer, kWholePart.x, CheckedInt32(riding + kWholePart.y), wholePart);
  page.canvas.DrawText(kTenths.renderer, tenthsX(normalLoad, wholePart), CheckedInt32(riding + kTenths.y),
                       tenthsText(normalLoad));
}

}  // namespace mfi::load_factor
