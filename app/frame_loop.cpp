#include "app/frame_loop.h"

#include <QRegion>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "app/changed_area.h"
#include "app/frame_pace.h"

namespace mfi {

FrameLoop::FrameLoop(ListRenderer& renderer, ErrorReport& report)
    : renderer_(renderer), report_(report), timer_([this] { runFrame(); }) {}

void FrameLoop::addOutput(FrameOutput& output) { outputs_.push_back(&output); }

void FrameLoop::start(const PageContext& page, int pageNumber, std::function<bool()> isStale) {
  page_.emplace(page);
  pageNumber_ = pageNumber;
  isStale_ = std::move(isStale);
  timer_.setEnabled(true);
}

void FrameLoop::stop() { timer_.setEnabled(false); }

void FrameLoop::runFrame() {
  // A message box's nested event loop still delivers timer ticks; a frame
  // then could only fail again behind it.
  if (report_.isOpen()) return;
  const bool stale = isStale_ && isStale_();
  // Nothing the drawing reads can change while the GUI thread is held by the
  // pause, so the picture is drawn at the pause's start, on this thread, and
  // the pause holds it only for what is left of its 33 ms: the frame then
  // ends when its pause does, and telemetry waits a drawing's time less.
  const auto pauseEnds = std::chrono::steady_clock::now() + kFramePause;
  const DrawList& list = DrawFrame(*page_, pageNumber_, stale);
  std::optional<std::string> error;
  if (const std::optional<std::string_view> brokeOff = list.error()) error = std::string(*brokeOff);
  // Pixels can differ only where the renderer drew; a picture that stands
  // still (no telemetry, a paused simulator) changes nowhere. A broken-off
  // frame never reaches the picture, which keeps pixels of its own.
  QRegion drawn;
  try {
    if (!error) drawn = renderer_.drawChanges(list);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  const QRegion changed = error ? QRegion() : TakeChangedTiles(picture_, renderer_.surface(), drawn);
  if (const std::optional<int> opacity = list.opacity()) opacity_ = *opacity;
  if (!error) stale_ = stale;
  const FinishedFrame finished{picture_, changed, opacity_, stale_, &list};
  for (FrameOutput* output : outputs_) output->drawn(finished);
  std::this_thread::sleep_until(pauseEnds);
  for (FrameOutput* output : outputs_) output->show(finished);
  if (error) {
    report_.report(*error);
  } else {
    report_.recovered();
  }
}

}  // namespace mfi
