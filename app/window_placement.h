#pragma once
// Mends a placement from the settings file that would lose the window: a
// width no window can be shown at (0, negative, a few pixels, larger than
// any screen) is held to a sane range, and a window that would lie off
// every screen is brought onto the primary one. A placement that can be
// seen stays as it is.

#include <QRect>

#include <vector>

namespace mfi {

inline constexpr int kNarrowestOuterWidth = 160;

// `outerWidth` held to kNarrowestOuterWidth .. twice the widest screen's width.
int HeldOuterWidth(int outerWidth, const std::vector<QRect>& screens);

// A window's outer frame. Any 32-bit left and top (the settings file may
// hold them); the size as held.
struct OuterFrame {
  int left;
  int top;
  int width;
  int height;
};

// The outer frame's top left: as read when the frame overlaps a screen,
// else the nearest position inside `primary`. No screens, no change.
QPoint OnAScreen(const OuterFrame& outer, const std::vector<QRect>& screens, const QRect& primary);

}  // namespace mfi
