#pragma once
// Whether the page is no longer fed: no whole telemetry line for longer than
// the user allows (--stale-after). Asked once a frame.

#include <chrono>
#include <cstdint>
#include <optional>

#include "telemetry/telemetry_intake.h"

namespace mfi {

class StaleWatch {
 public:
  // Never stale without `staleAfter`.
  StaleWatch(const TelemetryIntake& intake, std::optional<std::chrono::duration<double>> staleAfter)
      : intake_(intake), staleAfter_(staleAfter) {}

  bool isStale(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
    if (!staleAfter_) return false;
    const std::uint64_t wholeLines = intake_.wholeLines();
    if (wholeLines != wholeLinesSeen_) {
      wholeLinesSeen_ = wholeLines;
      lastWholeLine_ = now;
    }
    return now - lastWholeLine_ > *staleAfter_;
  }

 private:
  const TelemetryIntake& intake_;
  std::optional<std::chrono::duration<double>> staleAfter_;
  std::uint64_t wholeLinesSeen_ = 0;
  // From the start: a display that never heard a line turns stale too.
  std::chrono::steady_clock::time_point lastWholeLine_ = std::chrono::steady_clock::now();
};

}  // namespace mfi
