#pragma once
// Placing a window without a frame by the mouse, as a cockpit builder lines
// it up with a hardware frame: a drag from anywhere in it moves it, a drag
// from its bottom-right corner resizes it, keeping its proportions.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "app/outer_size.h"

namespace mfi {

// How far from the bottom-right corner, across and down, a drag resizes.
inline constexpr int kResizeGrip = 24;

enum class DragKind { Move, Resize };

// What a drag that starts at `windowPoint` (in the window) does.
DragKind DragKindAt(QPoint windowPoint, QSize window);

class WindowDrag {
 public:
  // A drag of `kind` of a window whose frame was `frame` when the pointer
  // was pressed at `pointer` (screen pixels).
  WindowDrag(DragKind kind, QPoint pointer, const QRect& frame) : kind_(kind), pressedAt_(pointer), frame_(frame) {}

  DragKind kind() const { return kind_; }
  // The frame as it was when the drag began.
  const QRect& startFrame() const { return frame_; }

  // The frame once the pointer is at `pointer`: moved with it; or resized
  // from the fixed top left, as wide as the pointer takes the right edge or
  // as the bottom edge's move asks in the frame's proportions (whichever is
  // wider), held to kNarrowestOuterWidth .. `widest`, its height as
  // `heightForWidth` says.
  QRect frameFor(QPoint pointer, OuterSize::HeightForWidth heightForWidth, int widest) const;

 private:
  DragKind kind_;
  QPoint pressedAt_;
  QRect frame_;
};

}  // namespace mfi
