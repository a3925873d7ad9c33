#pragma once
// The frame timer: starts a frame from the event loop at most once a frame
// period, start to start. Between frames the thread waits in the event loop
// (for telemetry or the next start) instead of polling. A due frame starts
// from the event loop's timers, which run after the sockets that are ready,
// so telemetry that waited during a frame is always taken up before the
// next frame.

#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

#include "app/frame_pace.h"
#include "app/wake_timer.h"

namespace mfi {

class FrameTimer {
 public:
  // Throws std::system_error when the system has no timer to give.
  explicit FrameTimer(std::function<void()> onFrame);

  // Off when built. The first frame comes from the event loop, never from here.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

 private:
  void tick();

  WakeTimer wakeUp_;
  QTimer poll_;
  std::function<void()> onFrame_;
  bool enabled_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastStart_;
};

}  // namespace mfi
