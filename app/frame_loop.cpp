#include "app/frame_loop.h"

#include <exception>

namespace mfi {

void RunReportedFrame(FrameWindow& window, PageContext& page, int currentPage, ErrorReport& report) {
  if (report.isOpen()) return;
  try {
    RunFrame(window, page, currentPage);
  } catch (const std::exception& error) {
    report.report(error.what());
  }
}

}  // namespace mfi
