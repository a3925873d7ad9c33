#pragma once
// The display's pace: at most 30 frames a second, start to start, each
// holding the GUI thread for a pause of the period in whole milliseconds.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace mfi {

inline constexpr int kFramesPerSecond = 30;
using FramePeriod = std::chrono::duration<std::int64_t, std::ratio<1, kFramesPerSecond>>;
inline constexpr std::chrono::milliseconds kFramePause = std::chrono::floor<std::chrono::milliseconds>(FramePeriod{1});

// The earliest start of the frame after one that started at `lastStart`: a
// whole frame period later, rounded up to the clock's resolution.
inline std::chrono::steady_clock::time_point NextFrameStart(std::chrono::steady_clock::time_point lastStart) {
  return lastStart + std::chrono::ceil<std::chrono::steady_clock::duration>(FramePeriod{1});
}

}  // namespace mfi
