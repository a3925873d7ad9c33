#include "app/window_drag.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/window_placement.h"

namespace mfi {
namespace {

constexpr std::int64_t kFarthest = std::numeric_limits<std::int32_t>::max() / 2;

}  // namespace

DragKind DragKindAt(QPoint windowPoint, QSize window) {
  const bool nearRight = windowPoint.x() >= window.width() - kResizeGrip;
  const bool nearBottom = windowPoint.y() >= window.height() - kResizeGrip;
  return nearRight && nearBottom ? DragKind::Resize : DragKind::Move;
}

QRect WindowDrag::frameFor(QPoint pointer, OuterSize::HeightForWidth heightForWidth, int widest) const {
  // A pointer may be reported anywhere; held to half the 32-bit range, its
  // moves leave a frame's edges in range, and a move times a width fits in 64 bits.
  const auto held = [](std::int64_t value) { return std::clamp<std::int64_t>(value, -kFarthest, kFarthest); };
  const std::int64_t across = held(std::int64_t{pointer.x()} - pressedAt_.x());
  const std::int64_t down = held(std::int64_t{pointer.y()} - pressedAt_.y());
  if (kind_ == DragKind::Move) {
    return {QPoint(static_cast<int>(held(frame_.left() + across)), static_cast<int>(held(frame_.top() + down))),
            frame_.size()};
  }
  std::int64_t grow = across;
  if (frame_.height() > 0) grow = std::max(grow, down * frame_.width() / frame_.height());
  const std::int64_t narrowest = kNarrowestOuterWidth;
  const std::int64_t widestAllowed = std::max(narrowest, std::int64_t{widest});
  const int width = static_cast<int>(std::clamp(frame_.width() + grow, narrowest, widestAllowed));
  return {frame_.topLeft(), QSize(width, heightForWidth(width))};
}

}  // namespace mfi
