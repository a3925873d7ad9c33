#include "app/frame_timer.h"

namespace mfi {

std::chrono::milliseconds DelayUntilNextFrame(std::chrono::steady_clock::duration sinceLastStart) {
  if (sinceLastStart >= FramePeriod{1}) return std::chrono::milliseconds{0};
  return std::chrono::ceil<std::chrono::milliseconds>(FramePeriod{1} - sinceLastStart);
}

FrameTimer::FrameTimer(std::function<void()> onFrame) : onFrame_(std::move(onFrame)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

void FrameTimer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    timer_.stop();
    return;
  }
  if (!timer_.isActive()) timer_.start(0);
}

void FrameTimer::tick() {
  const auto now = std::chrono::steady_clock::now();
  if (lastStart_) {
    const std::chrono::milliseconds wait = DelayUntilNextFrame(now - *lastStart_);
    if (wait.count() > 0) {
      timer_.start(wait);
      return;
    }
  }
  lastStart_ = now;
  onFrame_();
  if (enabled_ && !timer_.isActive()) timer_.start(DelayUntilNextFrame(std::chrono::steady_clock::now() - now));
}

}  // namespace mfi
