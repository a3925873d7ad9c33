#pragma once
// Vertical speed scale, needle and readout.

#include "display/page_context.h"

namespace mfi::vertical_speed {

void DrawScaleAndNeedle(PageContext& page);
void DrawReadout(PageContext& page);

}  // namespace mfi::vertical_speed
