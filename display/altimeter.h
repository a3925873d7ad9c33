#pragma once
// Altimeter: dial, two needles, altitude, kilometre, pressure and radar altitude readouts.

#include "display/page_context.h"

namespace mfi::altimeter {

void DrawAltitudeReadout(AltimeterContext& page);
void DrawRadarAltitudeReadout(AltimeterContext& page);
void DrawAltitudeBox(AltimeterContext& page);
void DrawDial(AltimeterContext& page);
void DrawPressureReadout(AltimeterContext& page);
void DrawKilometreReadout(AltimeterContext& page);
void DrawKilometreBox(AltimeterContext& page);
void DrawNeedles(AltimeterContext& page);

}  // namespace mfi::altimeter
