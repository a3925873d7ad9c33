/*
 * Shows state.VerticalSpeed in two ways, as a needle angle over the scale and as whole-number
 * text. Each function reads the state itself and neither relies on the other.
 */
#include "display/vertical_speed.h"

#include <cmath>
#include <string>
#include <string_view>

#include "display/conversions.h"
#include "display/motion_table.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::vertical_speed {
namespace {

constexpr ReadoutPlace kReadout{TextRenderer::SpeedsAndDistance, 630, 120};
// Descents faster than 1 m/s read with a spaced minus ("- 12"); slower ones
// keep the plain form, so exactly -1 reads "-1".
constexpr double kSpacedMinusBelow = -1;
constexpr std::string_view kSpacedMinus = "- ";

}  // namespace

void DrawScaleAndNeedle(VerticalSpeedContext& page) {
  page.canvas.DrawSprite(page.sprites.Vertical_speed);
  Sprite& needle = page.sprites.Vertical_speed_arrow;
  // Set before the draw call, or the needle would show the angle left in the sprite earlier.
  needle.Angle = SpriteField(motions::kVerticalSpeedNeedle, page.state.VerticalSpeed);
  page.canvas.DrawSprite(needle);
}

void DrawReadout(VerticalSpeedContext& page) {
  const double speed = page.state.VerticalSpeed;
  // In the second case fabs drops the sign, because the prefix already supplies the minus.
  const std::string text = speed >= kSpacedMinusBelow
                               ? IntegerText(TruncateToInt64(speed))
                               : std::string(kSpacedMinus) + IntegerText(TruncateToInt64(std::fabs(speed)));
  // Resolves to the function in readout.h through its argument types, although this namespace has
  // its own DrawReadout.
  DrawReadout(page.canvas, kReadout, text);
}

}  // namespace mfi::vertical_speed
