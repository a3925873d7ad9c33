#pragma once
// One tick of the frame timer: a whole frame, or, when drawing fails, an
// unfinished one that is never shown and whose error goes to the report.

#include "app/error_report.h"
#include "display/frame.h"
#include "display/page_context.h"

namespace mfi {

// Draws nothing while an error message is open: its nested event loop still
// delivers timer ticks, and a frame then could only fail again behind it.
void RunReportedFrame(FrameWindow& window, PageContext& page, int currentPage, ErrorReport& report);

}  // namespace mfi
