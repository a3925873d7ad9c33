#pragma once
// The window manager's frame around a top-level window, and requests for a
// new client size that leave the frame's place to the window manager.
//
// On X11 Qt is no help at start-up with either. Its frame margins, asked
// for before the window manager has framed the window, are guessed from the
// window tree and kept: once they came out 600 pixels wide. And every
// resize through Qt sends the place Qt last knew as well, which is stale
// while the window manager is still framing (or moving) the window: two
// displays started together crept up and to the left by their frames and
// onto each other. So, on X11, the extents are read as the window manager
// published them, and a size is asked for alone.

#include <QMargins>

class QWidget;

namespace mfi {

// None until the window manager has framed the window, and none without one.
QMargins FrameExtents(const QWidget& window);

// Ask for one side of the client area, the other left as it is. Before the
// window has a native window of its own, this is QWidget::resize.
void RequestClientWidth(QWidget& window, int width);
void RequestClientHeight(QWidget& window, int height);

}  // namespace mfi
