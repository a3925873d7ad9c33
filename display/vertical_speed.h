#pragma once
// Vertical speed scale, needle and readout.

#include "display/page_context.h"

namespace mfi::vertical_speed {

void DrawScaleAndNeedle(VerticalSpeedContext& page);
void DrawReadout(VerticalSpeedContext& page);

}  // namespace mfi::vertical_speed
