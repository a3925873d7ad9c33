#include "app/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace mfi {

int HeldOuterWidth(int outerWidth, const std::vector<QRect>& screens) {
  std::int64_t widest = 0;
  for (const QRect& screen : screens) widest = std::max<std::int64_t>(widest, screen.width());
  if (widest == 0) return std::max(outerWidth, kNarrowestOuterWidth);
  const std::int64_t widestAllowed = std::max<std::int64_t>(2 * widest, kNarrowestOuterWidth);
  return static_cast<int>(std::clamp<std::int64_t>(outerWidth, kNarrowestOuterWidth, widestAllowed));
}

namespace {

// Whether [start, start + size) and [areaStart, areaStart + areaSize) share a
// pixel; in 64 bits, since the settings may put `start` anywhere.
bool Overlap(std::int64_t start, std::int64_t size, std::int64_t areaStart, std::int64_t areaSize) {
  return start < areaStart + areaSize && areaStart < start + size;
}

// The nearest start inside the area; a size larger than the area starts at its start.
int Inside(std::int64_t start, std::int64_t size, std::int64_t areaStart, std::int64_t areaSize) {
  return static_cast<int>(std::max(areaStart, std::min(start, areaStart + areaSize - size)));
}

}  // namespace

QPoint OnAScreen(const OuterFrame& outer, const std::vector<QRect>& screens, const QRect& primary) {
  if (screens.empty() || primary.isEmpty()) return {outer.left, outer.top};
  for (const QRect& screen : screens) {
    if (Overlap(outer.left, outer.width, screen.x(), screen.width()) &&
        Overlap(outer.top, outer.height, screen.y(), screen.height())) {
      return {outer.left, outer.top};
    }
  }
  return {Inside(outer.left, outer.width, primary.x(), primary.width()),
          Inside(outer.top, outer.height, primary.y(), primary.height())};
}

}  // namespace mfi
