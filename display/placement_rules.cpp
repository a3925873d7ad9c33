/*
 * Works out where sprites, rectangles and sectors land in device pixels and raises FrameError
 * where a value is not finite or does not fit. A turned or scaled sprite is judged by the bounds
 * of its four moved corners, a sector by its centre, capped radius and rim angles. Both checks
 * stop early for a shape wholly off the surface.
 */
#include "display/placement_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/conversions.h"
#include "display/frame_error.h"

namespace mfi {
namespace {

void requireFinite(double value) {
  if (!std::isfinite(value)) throw FrameError("Invalid floating point operation");
}

// A coordinate that the rasteriser turns into whole pixels must fit 32 bits.
void requireScreenCoordinate(double value) { static_cast<void>(CheckedInt32(RoundHalfAway(value))); }

// A scale of 0 counts as 1, so it neither marks a sprite as transformed nor shrinks its bounds to
// a point.
double scaleOf(float scale) { return scale == 0 ? 1 : double{scale}; }

}  // namespace

// Pixel n has its centre at n + 0.5, so an edge at 10.5 gives 10 and one at 10.6 gives 11.
std::int64_t PixelEdge(double edge) { return CheckedInt32(std::ceil(edge - 0.5)); }

bool OutsideSurface(double left, double top, double right, double bottom) {
  return right <= 0 || bottom <= 0 || left >= kSurfaceWidth || top >= kSurfaceHeight;
}

Turn TurnOf(double degrees) {
  if (degrees == 90 || degrees == -270) return {1, 0};
  if (degrees == 270 || degrees == -90) return {-1, 0};
  if (degrees == 180) return {0, -1};
  const double radians = degrees * std::numbers::pi / 180;
  return {std::sin(radians), std::cos(radians)};
}

// A turn of 360 counts as transformed. So does a NaN, which compares unequal to everything, and
// RequirePlaceable can then refuse it.
bool IsTransformed(const Sprite& sprite) {
  return sprite.Angle != 0 || scaleOf(sprite.ScaleX) != 1 || scaleOf(sprite.ScaleY) != 1;
}

// Each corner is taken from the pivot, scaled, turned and put back. A 100 by 20 picture at origin
// 0, 0, turned 90 about its middle (50, 10), gets left 40, top -40, right 60, bottom 60.
Bounds TransformedBounds(const Sprite& sprite, SpriteOrigin origin) {
  const double width = sprite.Image->width;
  const double height = sprite.Image->height;
  const double pivotX = width * sprite.PivotX;
  const double pivotY = height * sprite.PivotY;
  const Turn turn = TurnOf(sprite.Angle);
  const double scaleX = scaleOf(sprite.ScaleX);
  const double scaleY = scaleOf(sprite.ScaleY);
  Bounds bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const double cornerX : {0.0, width}) {
    for (const double cornerY : {0.0, height}) {
      const double x = (cornerX - pivotX) * scaleX;
      const double y = (cornerY - pivotY) * scaleY;
      const double onSurfaceX = origin.x + pivotX + x * turn.cosine - y * turn.sine;
      const double onSurfaceY = origin.y + pivotY + x * turn.sine + y * turn.cosine;
      // fmin and fmax pass over a NaN; if every corner is NaN, the bounds stay infinite and fail
      // requireFinite.
      bounds.left = std::fmin(bounds.left, onSurfaceX);
      bounds.right = std::fmax(bounds.right, onSurfaceX);
      bounds.top = std::fmin(bounds.top, onSurfaceY);
      bounds.bottom = std::fmax(bounds.bottom, onSurfaceY);
    }
  }
  return bounds;
}

void RequirePlaceable(const Sprite& sprite, SpriteOrigin origin) {
  if (!IsTransformed(sprite)) return;
  for (const float value : {sprite.Angle, sprite.ScaleX, sprite.ScaleY, sprite.PivotX, sprite.PivotY}) {
    requireFinite(value);
  }
  const Bounds bounds = TransformedBounds(sprite, origin);
  for (const double edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) requireFinite(edge);
  // This must precede the reach check: the limit of 16777216 binds only a sprite that meets the
  // surface.
  if (OutsideSurface(bounds.left, bounds.top, bounds.right, bounds.bottom)) return;
  for (const double edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
    if (std::fabs(edge) > kRasterReach) throw FrameError("Range check error");
  }
}

void RequireRectPixels(double x, double y, double width, double height) {
  PixelEdge(x);
  PixelEdge(x + width);
  PixelEdge(y);
  PixelEdge(y + height);
}

// Radius 0.3 rounds to 0 and still gives one piece; radius 5000 is capped and gives 1000.
std::int32_t SectorSegments(double radius) {
  return std::max(1, CheckedInt32(RoundHalfEven(std::min(radius, kMaxSectorRadius))));
}

void RequireSectorOutline(const SectorOp& sector) {
  if (std::isnan(sector.radius)) throw FrameError("Invalid floating point operation");
  if (sector.radius < 0) return;
  const double limited = std::min(sector.radius, kMaxSectorRadius);
  const std::int32_t segments = SectorSegments(sector.radius);
  requireScreenCoordinate(sector.centreX);
  requireScreenCoordinate(sector.centreY);
  if (OutsideSurface(sector.centreX - limited, sector.centreY - limited, sector.centreX + limited,
                     sector.centreY + limited)) {
    return;
  }
  // The rim's angles grow in size from the start towards the last piece
  // before the end, so the start, that piece and the end are finite exactly
  // when all of them are.
  requireFinite(sector.startAngle);
  requireFinite(sector.endAngle);
  if (segments > 1) {
    // The difference of two finite angles can still overflow. From 0 to 90 in 3 pieces, this angle
    // is 0 + 2 * 90 / 3 = 60.
    requireFinite(sector.startAngle + (segments - 1) * (sector.endAngle - sector.startAngle) / segments);
  }
}

}  // namespace mfi
