#include "app/frame_loop.h"

#include <QRegion>
#include <QWidget>

#include <chrono>
#include <functional>
#include <thread>

#include "app/changed_area.h"
#include "app/frame_pace.h"

namespace mfi {

FrameLoop::FrameLoop(QWidget& window, OuterSize& outerSize, QPainterCanvas& surface, ErrorReport& report)
    : window_(window), outerSize_(outerSize), surface_(surface), report_(report), timer_([this] { runFrame(); }) {
  // Runs at the end of a frame that drew something.
  surface_.setFrameSink([this](const QImage&, const QRegion& drawn) { drawn_ = drawn; });
}

void FrameLoop::start(const PageContext& page, int pageNumber, bool lockHeight, std::function<bool()> isStale) {
  page_.emplace(page);
  pageNumber_ = pageNumber;
  lockHeight_ = lockHeight;
  isStale_ = std::move(isStale);
  timer_.setEnabled(true);
}

void FrameLoop::stop() { timer_.setEnabled(false); }

void FrameLoop::runFrame() {
  outerSize_.reachWidth();
  // A message box's nested event loop still delivers timer ticks; a frame
  // then could only fail again behind it.
  if (report_.isOpen()) return;
  if (lockHeight_) outerSize_.setHeight(LockedHeight(outerSize_.width()));
  const bool stale = isStale_ && isStale_();
  // Nothing the drawing reads can change while the GUI thread is held by the
  // pause, so the picture is drawn at the pause's start, on this thread, and
  // the pause holds it only for what is left of its 33 ms: the frame then
  // ends when its pause does, and telemetry waits a drawing's time less.
  const auto pauseEnds = std::chrono::steady_clock::now() + kFramePause;
  drawn_ = QRegion();
  const Frame frame = DrawFrame(*page_, pageNumber_, stale);
  // Pixels can differ only where the frame drew; a picture that stands
  // still (no telemetry, a paused simulator) needs no paint. A broken-off
  // frame never reaches the picture shown, which keeps pixels of its own.
  const QRegion changed = frame.error ? QRegion() : TakeChangedTiles(shown_, surface_.surface(), drawn_);
  std::this_thread::sleep_until(pauseEnds);
  show(frame, changed);
  if (frame.error) report_.report(*frame.error);
}

void FrameLoop::show(const Frame& frame, const QRegion& changed) {
  if (frame.opacity && *frame.opacity != opacity_) {
    opacity_ = *frame.opacity;
    window_.setWindowOpacity(opacity_ / static_cast<double>(kOpaque));
  }
  if (changed.isEmpty()) return;
  // Shown now, as the frame's last phase, rather than from a later turn of
  // the event loop, where the next frame could come first.
  window_.repaint(WindowArea(changed, shown_.size(), window_.size()));
}

}  // namespace mfi
