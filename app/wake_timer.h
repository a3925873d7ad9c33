#pragma once
// Wakes the event loop at a point of the steady clock, as finely as the
// system allows: on Linux a timer descriptor of nanosecond resolution (a
// frame that ends a fraction of a millisecond before the next may start must
// not wait a whole millisecond more), elsewhere Qt's precise timer, to the
// next whole millisecond.

#include <chrono>
#include <functional>
#include <memory>

namespace mfi {

class WakeTimer {
 public:
  // Throws std::system_error when the system has no timer to give.
  explicit WakeTimer(std::function<void()> onWake);
  ~WakeTimer();
  WakeTimer(const WakeTimer&) = delete;
  WakeTimer& operator=(const WakeTimer&) = delete;

  // Calls onWake from the event loop at `when`, soon when it has passed; replaces an earlier wake-up.
  void wakeAt(std::chrono::steady_clock::time_point when);
  void cancel();

 private:
  struct Platform;
  std::unique_ptr<Platform> platform_;
};

}  // namespace mfi
