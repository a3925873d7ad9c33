#pragma once
// Flaps, airbrake and gear indicator.

#include "display/page_context.h"

namespace mfi::flaps_gear {

void DrawPicture(PageContext& page);
void DrawFlapBars(PageContext& page);
void DrawAirbrakeBar(PageContext& page);
void DrawGearLamps(PageContext& page);

}  // namespace mfi::flaps_gear
