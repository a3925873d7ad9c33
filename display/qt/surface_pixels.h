#pragma once
// The surface pixels the plain shapes can change: boxes, rectangles and
// outlines, in whole pixels clipped to the 1024 x 650 surface.

#include <QRect>
#include <QRectF>

#include <cstdint>

namespace mfi {

// Pixels beyond a shape's outline that its drawing may still touch: edge
// pixels of resampled pictures and polygons.
inline constexpr int kShapeMargin = 2;

// Columns [left, right) and rows [top, bottom) of the surface, clipped to it;
// in 64 bits so that no box arithmetic overflows.
QRect SurfacePixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

// The surface pixels that an outline with these finite bounds can touch,
// `margin` pixels around it included.
QRect OutlinePixels(const QRectF& bounds, int margin);

// What DrawBox can change.
QRect BoxArea(int x1, int y1, int x2, int y2, int filled, int thickness);

// The pixels whose centres lie inside the rectangle (left and top edges
// included): what FillRect covers.
QRect RectArea(double x, double y, double width, double height);

}  // namespace mfi
