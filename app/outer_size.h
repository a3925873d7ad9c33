#pragma once
// The window's outer size, its frame and title bar included, as the settings
// give its width and the frames lock its height. The window manager's frame
// is known only some time after the window is shown; until then a width
// asked for is kept and reached once it is.

#include <QMargins>
#include <QRect>

#include <optional>

#include "display/frame.h"

class QWidget;

namespace mfi {

class OuterSize {
 public:
  // The outer height for an outer width.
  using HeightForWidth = int (*)(int outerWidth);

  // The outer height follows the outer width as `heightForWidth` says: by
  // default at 1.6 to 1.
  explicit OuterSize(QWidget& window, HeightForWidth heightForWidth = LockedHeight)
      : window_(window), heightForWidth_(heightForWidth) {}

  // The window's outer frame on the screen, as wide as the width last set
  // until that width is reached.
  QRect frame() const;
  // Sizes the client area for `outerWidth` with the frame known now, and
  // keeps the width to reach once the frame is known.
  void setWidth(int outerWidth);
  // Reaches the width last set once the frame is known, and makes the outer
  // height follow the outer width.
  void lockHeight();

 private:
  // The frame's extents as a frame's height lock takes them. Reading them
  // is a round trip to the window system, so they are read again only when
  // the window has moved or changed size (as framing it does), and once a
  // second else (a window manager that changes its frames in place).
  QMargins extentsForFrame();

  static constexpr int kFramesBetweenReads = 30;

  QWidget& window_;
  HeightForWidth heightForWidth_;
  std::optional<int> widthToReach_;
  QMargins extents_;
  std::optional<QRect> extentsReadAt_;
  int framesSinceRead_ = 0;
};

}  // namespace mfi
