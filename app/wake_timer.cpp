/*
 * Calls a function from the Qt event loop at a steady-clock time. On Linux a timer descriptor
 * becomes readable and a socket notifier passes that on; elsewhere a single-shot QTimer does the
 * work. Both forms hold at most one pending wake-up, and setting a new one replaces it.
 */
#include "app/wake_timer.h"

#include <QObject>

#if defined(__linux__)
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <system_error>
#else
#include <QTimer>

#include <algorithm>
#endif

namespace mfi {

using Clock = std::chrono::steady_clock;

#if defined(__linux__)

// steady_clock is CLOCK_MONOTONIC here, so its time points are the timer's.
static_assert(Clock::is_steady);

struct WakeTimer::Platform {
  int descriptor;
  QSocketNotifier notifier;

  explicit Platform(int timer) : descriptor(timer), notifier(timer, QSocketNotifier::Read) {}
  ~Platform() {
    // The notifier must stop watching before the descriptor closes, as its own destructor runs
    // only after this body.
    notifier.setEnabled(false);
    ::close(descriptor);
  }
};

namespace {

int CreateTimerDescriptor() {
  const int descriptor = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "frame timer");
  return descriptor;
}

}  // namespace

WakeTimer::WakeTimer(std::function<void()> onWake)
    : platform_(std::make_unique<Platform>(CreateTimerDescriptor())) {
  // The lambda keeps a pointer to this object, which holds because a WakeTimer cannot be copied or
  // moved.
  QObject::connect(&platform_->notifier, &QSocketNotifier::activated, &platform_->notifier,
                   [this, onWake = std::move(onWake)] {
                     std::uint64_t expirations = 0;
                     // Only clears the timer's readiness; how often it expired does not matter.
                     [[maybe_unused]] const ssize_t got =
                         ::read(platform_->descriptor, &expirations, sizeof expirations);
                     onWake();
                   });
}

void WakeTimer::wakeAt(Clock::time_point when) {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
  // The interval stays zero, so the timer fires once per setting. 2,500,000,000 ns becomes 2 s and
  // 500,000,000 ns.
  itimerspec setting{};
  // A zero time would disarm the timer; a time in the past fires at once.
  const auto at = sinceEpoch > 0 ? sinceEpoch : 1;
  setting.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
  setting.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
  ::timerfd_settime(platform_->descriptor, TFD_TIMER_ABSTIME, &setting, nullptr);
}

void WakeTimer::cancel() {
  // An all-zero value disarms the timer.
  const itimerspec off{};
  ::timerfd_settime(platform_->descriptor, 0, &off, nullptr);
}

#else

struct WakeTimer::Platform {
  QTimer timer;
};

WakeTimer::WakeTimer(std::function<void()> onWake) : platform_(std::make_unique<Platform>()) {
  platform_->timer.setSingleShot(true);
  platform_->timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&platform_->timer, &QTimer::timeout, &platform_->timer, std::move(onWake));
}

void WakeTimer::wakeAt(Clock::time_point when) {
  // Rounded up, since rounding down would wake early: 1.2 ms left becomes 2 ms. A time well past
  // gives a negative wait, raised to 0 below.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
  platform_->timer.start(std::max(wait, std::chrono::milliseconds{0}));
}

void WakeTimer::cancel() { platform_->timer.stop(); }

#endif

// Defined here because unique_ptr needs the complete Platform to delete it.
WakeTimer::~WakeTimer() = default;

}  // namespace mfi
