#include "display/airspeed_mach.h"

namespace mfi::airspeed {

void DrawMachTape(PageContext&) {}
void DrawAirspeedDial(PageContext&) {}
void DrawIndicatedAirspeedReadout(PageContext&) {}
void DrawTrueAirspeedReadout(PageContext&) {}
void DrawIndicatedAirspeedBox(PageContext&) {}
void DrawMachReadout(PageContext&) {}

}  // namespace mfi::airspeed
