#pragma once
// A frame's drawing list as the browser stream sends it: the whole list to a
// browser that has none, otherwise the operations that changed since the
// list that browser was last sent (display/draw_list_message.h).

#include <optional>
#include <string>
#include <string_view>

#include "display/draw_list.h"
#include "web/stream_frame.h"

namespace mfi {

class ListFrame : public StreamFrame {
 public:
  explicit ListFrame(DrawList list);

  std::string_view wholeMessage() const override { return whole_; }
  // Nothing when `previous` drew the same list; the whole list when it is not a ListFrame.
  std::optional<std::string> changeMessage(const StreamFrame& previous) const override;

  const DrawList& list() const { return list_; }

 private:
  DrawList list_;
  std::string whole_;
};

// What the stream sends a browser whose picture stands still, now and then.
std::string UnchangedListMessage();

}  // namespace mfi
