#include "display/flaps_gear.h"

namespace mfi::flaps_gear {

void DrawPicture(PageContext&) {}
void DrawFlapBars(PageContext&) {}
void DrawAirbrakeBar(PageContext&) {}
void DrawGearLamps(PageContext&) {}

}  // namespace mfi::flaps_gear
