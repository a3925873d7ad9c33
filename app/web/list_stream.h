#pragma once
// Browsers as displays: each finished frame's drawing list goes to the
// browser server, which sends every browser the newest one it can take. A
// frame that broke off is not sent, so browsers keep the last whole picture,
// as the window does.

#include "app/finished_frame.h"
#include "web/browser_server.h"

namespace mfi {

class ListStream : public FrameOutput {
 public:
  explicit ListStream(BrowserServer& server) : server_(server) {}

  // Hands the list over at once: the server's thread encodes what each
  // browser needs, and the frame loop never waits for it.
  void drawn(const FinishedFrame& frame) override;
  void show(const FinishedFrame& /*frame*/) override {}

 private:
  BrowserServer& server_;
};

}  // namespace mfi
