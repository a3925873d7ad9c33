#pragma once
// What the browser server sends: one finished frame, as the stream's
// messages carry it. The server knows nothing of their format. It sends a
// browser the whole frame first, and from then on only what brings it from
// the frame it was last sent to the newest one; frames a slow browser missed
// are never sent at all.

#include <optional>
#include <string>
#include <string_view>

namespace mfi {

class StreamFrame {
 public:
  virtual ~StreamFrame() = default;

  // The message that shows this frame to a browser that has nothing yet.
  // It lives as long as the frame.
  virtual std::string_view wholeMessage() const = 0;

  // The message that turns `previous`, as a browser shows it, into this
  // frame; nothing when the two look alike.
  virtual std::optional<std::string> changeMessage(const StreamFrame& previous) const = 0;
};

}  // namespace mfi
