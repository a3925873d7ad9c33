#include "display/altimeter.h"

namespace mfi::altimeter {

void DrawAltitudeReadout(PageContext&) {}
void DrawRadarAltitudeReadout(PageContext&) {}
void DrawAltitudeBox(PageContext&) {}
void DrawDial(PageContext&) {}
void DrawPressureReadout(PageContext&) {}
void DrawKilometreReadout(PageContext&) {}
void DrawKilometreBox(PageContext&) {}
void DrawNeedles(PageContext&) {}

}  // namespace mfi::altimeter
