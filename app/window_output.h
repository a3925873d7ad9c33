#pragma once
// The window as an output of the frame loop. After each frame its height
// follows its width (unless it fills a screen), it takes the frame's fade,
// and it repaints the pixels the frame changed, at once: shown as the
// frame's last phase rather than from a later turn of the event loop, where
// the next frame could come first.

#include <QRect>

#include "app/outer_size.h"
#include "display/frame.h"
#include "app/finished_frame.h"

class QWidget;

namespace mfi {

class WindowOutput : public FrameOutput {
 public:
  // The window paints the frame loop's picture; both must outlive this.
  WindowOutput(QWidget& window, OuterSize& outerSize) : window_(window), outerSize_(outerSize) {}

  // A window that fills a screen is sized by it: the frames leave its size
  // alone, and the picture is letterboxed in it.
  void fillScreen() { fillsScreen_ = true; }

  // Where in the window the page's picture is shown, before the first one too.
  QRect pictureArea() const;

  void show(const FinishedFrame& frame) override;

 private:
  QWidget& window_;
  OuterSize& outerSize_;
  bool fillsScreen_ = false;
  int opacity_ = kOpaque;
};

}  // namespace mfi
