#include "app/window_drag.h"

#include <algorithm>
#include <cstdint>

#include "app/window_placement.h"

namespace mfi {

DragKind DragKindAt(QPoint windowPoint, QSize window) {
  const bool nearRight = windowPoint.x() >= window.width() - kResizeGrip;
  const bool nearBottom = windowPoint.y() >= window.height() - kResizeGrip;
  return nearRight && nearBottom ? DragKind::Resize : DragKind::Move;
}

QRect WindowDrag::frameFor(QPoint pointer, OuterSize::HeightForWidth heightForWidth, int widest) const {
  // In 64 bits: a pointer and a frame may lie anywhere a screen does.
  const std::int64_t across = std::int64_t{pointer.x()} - pressedAt_.x();
  const std::int64_t down = std::int64_t{pointer.y()} - pressedAt_.y();
  if (kind_ == DragKind::Move) {
    const auto held = [](std::int64_t value) {
      return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN / 2, INT32_MAX / 2));
    };
    return {QPoint(held(frame_.left() + across), held(frame_.top() + down)), frame_.size()};
  }
  std::int64_t grow = across;
  if (frame_.height() > 0) grow = std::max(grow, down * frame_.width() / frame_.height());
  const std::int64_t narrowest = kNarrowestOuterWidth;
  const int width = static_cast<int>(std::clamp(frame_.width() + grow, narrowest, std::max(narrowest, std::int64_t{widest})));
  return {frame_.topLeft(), QSize(width, heightForWidth(width))};
}

}  // namespace mfi
