/*
 * Ties the timer request to an object's lifetime on Windows; elsewhere both ends do nothing.
 */
#include "platform/timer_resolution.h"

#ifdef _WIN32
#include <windows.h>
#include <timeapi.h>
#endif

namespace mfi {

#ifdef _WIN32
namespace {
constexpr UINT kResolutionMs = 1;
}  // namespace

FineTimerResolution::FineTimerResolution() : granted_(timeBeginPeriod(kResolutionMs) == TIMERR_NOERROR) {}

FineTimerResolution::~FineTimerResolution() {
  // Windows wants each successful timeBeginPeriod matched by one timeEndPeriod with the same
  // value.
  if (granted_) timeEndPeriod(kResolutionMs);
}
#else
FineTimerResolution::FineTimerResolution() = default;
FineTimerResolution::~FineTimerResolution() = default;
#endif

}  // namespace mfi
