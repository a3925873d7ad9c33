#include "app/window_output.h"

#include <QWidget>

#include "app/changed_area.h"

namespace mfi {

void WindowOutput::show(const FinishedFrame& frame) {
  if (lockHeight_) outerSize_.lockHeight();
  if (frame.opacity != opacity_) {
    opacity_ = frame.opacity;
    window_.setWindowOpacity(opacity_ / static_cast<double>(kOpaque));
  }
  if (frame.changed.isEmpty()) return;
  window_.repaint(WindowArea(frame.changed, frame.picture.size(), window_.size()));
}

}  // namespace mfi
