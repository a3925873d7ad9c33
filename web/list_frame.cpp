/*
 * Turns drawing lists into stream messages, encoding the whole list once at construction and the
 * changes on request, against whichever frame the browser had before.
 */
#include "web/list_frame.h"

#include <utility>

#include "display/draw_list_message.h"

namespace mfi {
namespace {

std::string bytesOf(const DrawListMessage& message) { return std::string(message.begin(), message.end()); }

}  // namespace

// whole_ is encoded from list_, not from the moved-from parameter, so list_ must stay declared
// before whole_.
ListFrame::ListFrame(DrawList list) : list_(std::move(list)), whole_(bytesOf(EncodeWholeList(list_))) {}

std::optional<std::string> ListFrame::changeMessage(const StreamFrame& previous) const {
  const auto* last = dynamic_cast<const ListFrame*>(&previous);
  if (last == nullptr) return whole_;
  if (last->list_ == list_) return std::nullopt;
  return bytesOf(EncodeNextList(last->list_, list_));
}

std::string UnchangedListMessage() { return bytesOf(EncodeUnchanged()); }

}  // namespace mfi
