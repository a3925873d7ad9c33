#pragma once
// X-Plane's RREF messages over UDP: the request that subscribes to one
// dataref, and the reply that carries subscribed values. All numbers are
// little-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mfi::send {

// Room for a dataref path in a request, its terminating zero included.
inline constexpr std::size_t kRrefPathBytes = 400;
// "RREF", a zero byte, the frequency, the index and the path.
inline constexpr std::size_t kRrefRequestBytes = 5 + 4 + 4 + kRrefPathBytes;

// Asks X-Plane to send `dataref` `timesPerSecond` times a second (0 ends
// the subscription), tagged with `index`. The path must be shorter than
// kRrefPathBytes.
std::string rrefRequest(std::int32_t timesPerSecond, std::int32_t index, std::string_view dataref);

struct RrefValue {
  std::int32_t index = 0;
  float value = 0;
};

// The values of one reply; empty when the datagram is not an RREF reply.
// Bytes after the last whole pair are ignored.
std::optional<std::vector<RrefValue>> parseRrefReply(std::string_view datagram);

}  // namespace mfi::send
