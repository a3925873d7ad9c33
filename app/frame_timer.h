#pragma once
// The frame timer: starts a frame from the event loop at most once every
// 1/30 s, start to start. Between frames the thread waits in the event loop
// (for telemetry or the next start) instead of polling, on a timer of
// nanosecond resolution: a frame that ends a fraction of a millisecond
// before the next may start must not wait a whole millisecond more. A due
// frame starts from the event loop's timers, which run after the sockets
// that are ready, so telemetry that waited during a frame is always taken
// up before the next frame.

#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>

namespace mfi {

using FramePeriod = std::chrono::duration<std::int64_t, std::ratio<1, 30>>;

// The earliest start of the frame after one that started at `lastStart`: a
// whole 1/30 s later, rounded up to the clock's resolution.
std::chrono::steady_clock::time_point NextFrameStart(std::chrono::steady_clock::time_point lastStart);

class FrameTimer {
 public:
  // Throws std::system_error when the system has no timer to give.
  explicit FrameTimer(std::function<void()> onFrame);
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Off when built. The first frame comes from the event loop, never from here.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

 private:
  void tick();
  // Wakes the event loop at `when` (at once when it has passed).
  void wakeAt(std::chrono::steady_clock::time_point when);
  void disarm();

  int timerFd_;
  QSocketNotifier wakeUp_;
  QTimer poll_;
  std::function<void()> onFrame_;
  bool enabled_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastStart_;
};

}  // namespace mfi
