#include "app/outer_size.h"

#include <QWidget>

#include "app/window_frame.h"

namespace mfi {

QRect OuterSize::frame() const {
  QRect outer = window_.geometry().marginsAdded(FrameExtents(window_));
  // Until the frame is known and the width reached, the width asked for is
  // the window's: a display ended that early must not save a guess.
  if (widthToReach_) outer.setWidth(*widthToReach_);
  return outer;
}

void OuterSize::setWidth(int outerWidth) {
  const QMargins extents = FrameExtents(window_);
  RequestClientWidth(window_, outerWidth - extents.left() - extents.right());
  widthToReach_ = outerWidth;
}

QMargins OuterSize::extentsForFrame() {
  const QRect geometry = window_.geometry();
  if (geometry != extentsReadAt_ || ++framesSinceRead_ >= kFramesBetweenReads) {
    extents_ = FrameExtents(window_);
    extentsReadAt_ = geometry;
    framesSinceRead_ = 0;
  }
  return extents_;
}

void OuterSize::lockHeight() {
  const QMargins extents = extentsForFrame();
  const int extraWidth = extents.left() + extents.right();
  int outerWidth = window_.width() + extraWidth;
  if (widthToReach_ && extraWidth != 0) {
    outerWidth = *widthToReach_;
    RequestClientWidth(window_, outerWidth - extraWidth);
    widthToReach_.reset();
  }
  // Asked for from the width the window will have, not the one it still has.
  const int clientHeight = heightForWidth_(outerWidth) - extents.top() - extents.bottom();
  if (clientHeight != window_.height()) RequestClientHeight(window_, clientHeight);
}

}  // namespace mfi
