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

}  // namespace mfi
