#pragma once
// The display's frame loop. Started, it runs a frame from the event loop at
// the display's pace (app/frame_pace.h). Each frame holds the GUI thread for
// the pause, within which the page's drawing list is made and rendered, then
// hands the finished frame to each of its outputs in turn: the window, the
// browser stream. A
// failed frame changes no pixel of the picture, and its error goes to the
// report; no frame starts while a report is open.

#include <QImage>

#include <functional>
#include <optional>
#include <vector>

#include "app/error_report.h"
#include "app/frame_timer.h"
#include "display/frame.h"
#include "display/page_context.h"
#include "app/finished_frame.h"
#include "display/qt/list_renderer.h"

namespace mfi {

class FrameLoop {
 public:
  // The page's lists are drawn by `renderer`; everything given must outlive the loop.
  FrameLoop(ListRenderer& renderer, ErrorReport& report);

  // Each finished frame goes to `output` from now on, after the outputs
  // added before it. The output must outlive the loop.
  void addOutput(FrameOutput& output);

  // Runs frames of page `pageNumber` from the event loop from now on.
  // `isStale`, when given, tells each frame whether to mark the page as no
  // longer fed.
  void start(const PageContext& page, int pageNumber, std::function<bool()> isStale = {});
  void stop();

  // One frame, now. Started only.
  void runFrame();

  // The picture of the last finished frame; null before one.
  const QImage& picture() const { return picture_; }

 private:
  ListRenderer& renderer_;
  ErrorReport& report_;
  std::vector<FrameOutput*> outputs_;
  std::optional<PageContext> page_;
  int pageNumber_ = kFlightPage;
  std::function<bool()> isStale_;
  // Kept apart from the renderer's surface, which the next frame draws on: it changes
  // only where a frame changed pixels, so outputs can be told exactly where.
  QImage picture_;
  int opacity_ = kOpaque;
  bool stale_ = false;
  FrameTimer timer_;
};

}  // namespace mfi
