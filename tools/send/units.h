#pragma once
// Unit factors a sender needs to write the line in the display's units.

namespace mfi::send {

inline constexpr double kMetresPerSecondToKmh = 3.6;

}  // namespace mfi::send
