#pragma once
// Flaps, airbrake and gear indicator.

#include "display/page_context.h"

namespace mfi::flaps_gear {

void DrawPicture(FlapsGearContext& page);
void DrawFlapBars(FlapsGearContext& page);
void DrawAirbrakeBar(FlapsGearContext& page);
void DrawGearLamps(FlapsGearContext& page);

}  // namespace mfi::flaps_gear
