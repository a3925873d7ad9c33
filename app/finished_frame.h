#pragma once
// A finished frame as the display's outputs see it. The frame loop hands one
// to each output after every frame: the window and, with --web, the browser
// stream. An output only reads it; it never calls back into the frame.

#include <QImage>
#include <QRegion>

#include <chrono>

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
  // Called on the GUI thread once per frame, in frame order, before the
  // frame's pause with the frame `show` will be given after it: an output
  // may start there work that takes time, to be done when the frame is shown.
  virtual void drawn(const FinishedFrame& /*frame*/) {}
  // Called on the GUI thread during the frame's pause, between drawn and
  // show: the pause holds the event loop, so an output that would finish
  // work there (send what it started) does it here, and returns by
  // `pauseEnds`.
  virtual void duringPause(std::chrono::steady_clock::time_point /*pauseEnds*/) {}
  // Called on the GUI thread once per frame, in frame order.
  virtual void show(const FinishedFrame& frame) = 0;
};

}  // namespace mfi
