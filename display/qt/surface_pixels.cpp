/*
 * Turns the extents of shapes into pixel rectangles. The three shape functions work out edges
 * whose right and bottom are exclusive, then hand them to SurfacePixels, which clips them and
 * gives an empty rectangle when nothing is left.
 */
#include "display/qt/surface_pixels.h"

#include <algorithm>
#include <cmath>

#include "display/drawing_values.h"
#include "display/placement_rules.h"

namespace mfi {

QRect SurfacePixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, kSurfaceWidth);
  bottom = std::min<std::int64_t>(bottom, kSurfaceHeight);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

QRect OutlinePixels(const QRectF& bounds, int margin) {
  const auto clamped = [](double edge) {
    // Clamped while still a double, because casting a value beyond the 64-bit range is undefined;
    // both limits lie off the surface.
    return static_cast<std::int64_t>(std::clamp(edge, -1.0, double{kSurfaceWidth + 1}));
  };
  return SurfacePixels(clamped(std::floor(bounds.left())) - margin, clamped(std::floor(bounds.top())) - margin,
                       clamped(std::ceil(bounds.right())) + margin, clamped(std::ceil(bounds.bottom())) + margin);
}

QRect BoxArea(int x1, int y1, int x2, int y2, int filled, int thickness) {
  if (x2 < x1 || y2 < y1 || (filled != 1 && thickness == 0)) return {};
  const std::int64_t grow = std::max(thickness, 0);
  // x2 and y2 are inclusive, hence the + 1: columns 10 to 20 with thickness 2 give left 8 and
  // right 23, so 15 columns.
  return SurfacePixels(x1 - grow, y1 - grow, std::int64_t{x2} + 1 + grow, std::int64_t{y2} + 1 + grow);
}

QRect RectArea(double x, double y, double width, double height) {
  const std::int64_t columnA = PixelEdge(x);
  const std::int64_t columnB = PixelEdge(x + width);
  const std::int64_t rowA = PixelEdge(y);
  const std::int64_t rowB = PixelEdge(y + height);
  // A negative width or height reverses the edges, so they are sorted here.
  return SurfacePixels(std::min(columnA, columnB), std::min(rowA, rowB), std::max(columnA, columnB),
                       std::max(rowA, rowB));
}

}  // namespace mfi
