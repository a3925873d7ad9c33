#pragma once
// The window as an output of the frame loop when it shows a part of the
// picture (the screen inside the bezel): the window output keeps the
// window's height and fade as it does for the whole picture, and the window
// repaints the pixels the frame changed within the part, where the part is
// shown.

#include "app/picture_view.h"
#include "app/window_output.h"
#include "app/finished_frame.h"

class QWidget;

namespace mfi {

class PartOutput : public FrameOutput {
 public:
  // All three must outlive this.
  PartOutput(QWidget& window, WindowOutput& windowOutput, const PictureView& view)
      : window_(window), windowOutput_(windowOutput), view_(view) {}

  void show(const FinishedFrame& frame) override;

 private:
  QWidget& window_;
  WindowOutput& windowOutput_;
  const PictureView& view_;
};

}  // namespace mfi
