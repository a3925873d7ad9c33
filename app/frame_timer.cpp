#include "app/frame_timer.h"

#include "app/frame_pace.h"

namespace mfi {

using Clock = std::chrono::steady_clock;

FrameTimer::FrameTimer(std::function<void()> onFrame)
    : wakeUp_([this] {
        if (enabled_) poll_.start(0);
      }),
      onFrame_(std::move(onFrame)) {
  poll_.setSingleShot(true);
  QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { tick(); });
}

void FrameTimer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    wakeUp_.wakeAt(Clock::now());
  } else {
    wakeUp_.cancel();
    poll_.stop();
  }
}

void FrameTimer::tick() {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (lastStart_ && now < NextFrameStart(*lastStart_)) {
    wakeUp_.wakeAt(NextFrameStart(*lastStart_));
    return;
  }
  lastStart_ = now;
  onFrame_();
  if (!enabled_) return;
  // The pause nearly fills a frame period, so the next start has usually
  // passed already: the event loop's next turn starts it, after the
  // telemetry that came meanwhile, without arming and reading the timer.
  const Clock::time_point next = NextFrameStart(now);
  if (Clock::now() >= next) {
    poll_.start(0);
  } else {
    wakeUp_.wakeAt(next);
  }
}

}  // namespace mfi
