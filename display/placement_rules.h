#pragma once
// The rules that decide whether an operation can be drawn at all, shared by
// the canvas, which refuses what cannot be drawn when it is listed, and the
// renderer, which places what was listed. Each Require... raises FrameError
// where drawing would fail, and nothing for an operation that misses the
// surface.

#include <cstdint>

#include "display/draw_list.h"
#include "display/sprite_placement.h"

namespace mfi {

inline constexpr double kMaxSectorRadius = 1000;
// The raster engine holds device coordinates in 26.6 fixed point (about
// +-2^25); a visible sprite stretched beyond this reach is refused instead.
inline constexpr double kRasterReach = 1 << 24;

// The first pixel column (or row) whose centre lies at or after `edge`;
// FrameError when it does not fit 32 bits.
std::int64_t PixelEdge(double edge);

// Whether a shape with these bounds lies wholly off the surface.
bool OutsideSurface(double left, double top, double right, double bottom);

// The sine and cosine of a turn in degrees, exact at the right angles as the
// raster engine takes them.
struct Turn {
  double sine;
  double cosine;
};
Turn TurnOf(double degrees);

// The bounds of a turned or scaled sprite's picture on the surface, whose
// unturned picture starts at `origin`.
struct Bounds {
  double left, top, right, bottom;
};
Bounds TransformedBounds(const Sprite& sprite, SpriteOrigin origin);

// A sprite drawn turned or scaled (any turn, or a scale other than 1).
bool IsTransformed(const Sprite& sprite);

void RequirePlaceable(const Sprite& sprite, SpriteOrigin origin);
void RequireRectPixels(double x, double y, double width, double height);
// The number of straight pieces a sector's rim is drawn with.
std::int32_t SectorSegments(double radius);
void RequireSectorOutline(const SectorOp& sector);

}  // namespace mfi
