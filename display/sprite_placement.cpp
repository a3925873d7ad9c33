/*
 * Checks a sprite's fields, then rounds its position to whole pixels.
 */
#include "display/sprite_placement.h"

#include "display/conversions.h"

namespace mfi {

SpriteOrigin PlaceSprite(const Sprite& sprite) {
  for (const float field : {sprite.X, sprite.Y, sprite.OffsetY, sprite.Angle, sprite.ScaleX, sprite.ScaleY}) {
    Finite(static_cast<double>(field));
  }
  const double x = RoundHalfAway(static_cast<double>(sprite.X));
  // Added before rounding: 10.4 and 0.3 give 11, but rounded separately they would give 10.
  const double y = RoundHalfAway(static_cast<double>(sprite.Y) + static_cast<double>(sprite.OffsetY));
  return {CheckedInt32(x), CheckedInt32(y)};
}

}  // namespace mfi
