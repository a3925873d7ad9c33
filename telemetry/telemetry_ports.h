#pragma once
// The ports a display listens on by default. Plain C++, so that senders and
// tools agree with the display without linking its network layer.

#include <cstdint>

namespace mfi {

inline constexpr std::uint16_t kTcpTelemetryPort = 20081;
inline constexpr std::uint16_t kUdpTelemetryPort = 20083;

}  // namespace mfi
