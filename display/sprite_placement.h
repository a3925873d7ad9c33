#pragma once
// Where a sprite's unscaled, unrotated picture starts on the surface: X and
// Y + OffsetY rounded to whole pixels, halves away from zero. Every canvas
// places sprites through this, so they all fail alike (FrameError) on a
// position, angle or scale that is not finite, and on positions that do not
// fit a 32-bit screen coordinate.

#include <cstdint>

#include "display/drawing_values.h"

namespace mfi {

struct SpriteOrigin {
  std::int32_t x;
  std::int32_t y;
};

SpriteOrigin PlaceSprite(const Sprite& sprite);

}  // namespace mfi
