#include "app/frame_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace mfi {
namespace {

using Clock = std::chrono::steady_clock;

// steady_clock is CLOCK_MONOTONIC here, so its time points are the timer's.
static_assert(Clock::is_steady);

int CreateTimer() {
  const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "frame timer");
  return fd;
}

}  // namespace

Clock::time_point NextFrameStart(Clock::time_point lastStart) {
  return lastStart + std::chrono::ceil<Clock::duration>(FramePeriod{1});
}

FrameTimer::FrameTimer(std::function<void()> onFrame)
    : timerFd_(CreateTimer()), wakeUp_(timerFd_, QSocketNotifier::Read), onFrame_(std::move(onFrame)) {
  poll_.setSingleShot(true);
  QObject::connect(&wakeUp_, &QSocketNotifier::activated, &wakeUp_, [this] {
    std::uint64_t expirations = 0;
    // Only clears the timer's readiness; how often it expired does not matter.
    [[maybe_unused]] const ssize_t got = ::read(timerFd_, &expirations, sizeof expirations);
    if (enabled_) poll_.start(0);
  });
  QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { tick(); });
}

FrameTimer::~FrameTimer() {
  wakeUp_.setEnabled(false);
  ::close(timerFd_);
}

void FrameTimer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    wakeAt(Clock::now());
  } else {
    disarm();
    poll_.stop();
  }
}

void FrameTimer::tick() {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (lastStart_ && now < NextFrameStart(*lastStart_)) {
    wakeAt(NextFrameStart(*lastStart_));
    return;
  }
  lastStart_ = now;
  onFrame_();
  if (enabled_) wakeAt(NextFrameStart(now));
}

void FrameTimer::wakeAt(Clock::time_point when) {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
  itimerspec setting{};
  // A zero time would disarm the timer; a time in the past fires at once.
  const auto at = sinceEpoch > 0 ? sinceEpoch : 1;
  setting.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
  setting.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
  ::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &setting, nullptr);
}

void FrameTimer::disarm() {
  const itimerspec off{};
  ::timerfd_settime(timerFd_, 0, &off, nullptr);
}

}  // namespace mfi
