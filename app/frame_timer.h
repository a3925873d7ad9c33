#pragma once
// The frame timer: starts a frame from the event loop at most once every
// 1/30 s, start to start. Between frames the thread waits in the event loop
// (for telemetry or the next start) instead of polling.

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>

namespace mfi {

using FramePeriod = std::chrono::duration<std::int64_t, std::ratio<1, 30>>;

// How long the next frame must wait after `sinceLastStart` has passed since
// the previous frame started: nothing once a whole period has passed, else
// the rest of the period rounded up to whole milliseconds.
std::chrono::milliseconds DelayUntilNextFrame(std::chrono::steady_clock::duration sinceLastStart);

class FrameTimer {
 public:
  explicit FrameTimer(std::function<void()> onFrame);

  // Off when built. The first frame comes from the event loop, never from here.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

 private:
  void tick();

  QTimer timer_;
  std::function<void()> onFrame_;
  bool enabled_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastStart_;
};

}  // namespace mfi
