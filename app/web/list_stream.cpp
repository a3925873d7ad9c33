#include "app/web/list_stream.h"

#include <memory>

#include "web/list_frame.h"

namespace mfi {

void ListStream::drawn(const FinishedFrame& frame) {
  if (frame.list == nullptr || frame.list->error()) return;
  // With no browser the list is not copied; the next frame reaches one that comes.
  if (server_.streamCount() == 0) return;
  server_.publish(std::make_shared<ListFrame>(*frame.list));
}

}  // namespace mfi
