#pragma once
// The display's frame loop. Started, it runs a frame from the event loop at
// the display's pace (app/frame_pace.h). Each frame locks the window's
// height to its width, holds the GUI thread for the pause, within which the
// picture is drawn, then shows the fade and the pixels that changed. A
// failed frame shows no new pixels and its error goes to the report; no
// frame starts while a report is open.

#include <QImage>
#include <QRegion>

#include <functional>
#include <optional>

#include "app/error_report.h"
#include "app/frame_timer.h"
#include "app/outer_size.h"
#include "display/frame.h"
#include "display/page_context.h"
#include "display/qt/qpainter_canvas.h"

class QWidget;

namespace mfi {

class FrameLoop {
 public:
  // `page` draws on `surface`; everything given must outlive the loop.
  FrameLoop(QWidget& window, OuterSize& outerSize, QPainterCanvas& surface, ErrorReport& report);

  // Runs frames of page `pageNumber` from the event loop from now on. A
  // window that fills its screen keeps its height; `isStale`, when given,
  // tells each frame whether to mark the page as no longer fed.
  void start(const PageContext& page, int pageNumber, bool lockHeight = true, std::function<bool()> isStale = {});
  void stop();

  // One frame, now. Started only.
  void runFrame();

  // The picture the window shows: the last whole frame's, null before one.
  const QImage& picture() const { return shown_; }

 private:
  void show(const Frame& frame, const QRegion& changed);

  QWidget& window_;
  OuterSize& outerSize_;
  QPainterCanvas& surface_;
  ErrorReport& report_;
  std::optional<PageContext> page_;
  int pageNumber_ = kFlightPage;
  bool lockHeight_ = true;
  std::function<bool()> isStale_;
  QImage shown_;
  QRegion drawn_;  // where the frame in progress drew, from the surface's frame sink
  int opacity_ = kOpaque;
  FrameTimer timer_;
};

}  // namespace mfi
