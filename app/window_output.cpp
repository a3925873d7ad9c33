/*
 * Applies a finished frame to the window: height first, then fade, then a repaint of just the
 * changed pixels, mapped to where the picture is shown.
 */
#include "app/window_output.h"

#include <QWidget>

#include "app/changed_area.h"
#include "app/letterbox.h"
#include "display/canvas.h"

namespace mfi {

QRect WindowOutput::pictureArea() const {
  return fillsScreen_ ? Letterboxed({kSurfaceWidth, kSurfaceHeight}, window_.size()) : window_.rect();
}

void WindowOutput::show(const FinishedFrame& frame) {
  if (!fillsScreen_) outerSize_.lockHeight();
  if (frame.opacity != opacity_) {
    opacity_ = frame.opacity;
    window_.setWindowOpacity(opacity_ / static_cast<double>(kOpaque));
  }
  if (frame.changed.isEmpty()) return;
  const QRect shownIn = pictureArea();
  // The mapped area counts from the picture's corner, so letterbox bars shift it.
  window_.repaint(WindowArea(frame.changed, frame.picture.size(), shownIn.size()).translated(shownIn.topLeft()));
}

}  // namespace mfi
