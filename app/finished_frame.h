#pragma once
// A finished frame as the display's outputs see it. The frame loop hands one
// to each output after every frame: the window and, with --web, the browser
// stream. An output only reads it; it never calls back into the frame.

#include <QImage>
#include <QRegion>


#include "display/draw_list.h"

namespace mfi {

struct FinishedFrame {
  // The whole 1024 x 650 picture as it now stands, lent for the call. An
  // output that keeps it past the call keeps this frame's pixels, but the
  // frame loop must then copy the whole picture at its next change: keep
  // what is needed instead, or work during the call.
  QImage picture;
  // The pixels that differ from the last finished frame: all of them for the
  // first, none for a frame that changed nothing or broke off with an error.
  QRegion changed;
  // The fade, 0 (transparent) to 255 (opaque).
  int opacity = 255;
  // The page is marked as no longer fed (the mark is part of the picture).
  bool stale = false;
  // The frame's drawing list, lent for the call; it broke off where the
  // frame did. None before a frame has run.
  const DrawList* list = nullptr;
};

class FrameOutput {
 public:
  virtual ~FrameOutput() = default;
  // Called on the GUI thread once per frame, in frame order, as soon as the
  // frame is drawn, before its pause, with the frame `show` will be given
  // after it: an output that hands the frame on (to browsers) does it here,
  // so that it goes out at once.
  virtual void drawn(const FinishedFrame& /*frame*/) {}
  // Called on the GUI thread once per frame, in frame order.
  virtual void show(const FinishedFrame& frame) = 0;
};

}  // namespace mfi
