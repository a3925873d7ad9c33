#pragma once
// Altimeter: dial, two needles, altitude, kilometre, pressure and radar altitude readouts.

#include "display/page_context.h"

namespace mfi::altimeter {

void DrawAltitudeReadout(PageContext& page);
void DrawRadarAltitudeReadout(PageContext& page);
void DrawAltitudeBox(PageContext& page);
void DrawDial(PageContext& page);
void DrawPressureReadout(PageContext& page);
void DrawKilometreReadout(PageContext& page);
void DrawKilometreBox(PageContext& page);
void DrawNeedles(PageContext& page);

}  // namespace mfi::altimeter
