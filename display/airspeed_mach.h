#pragma once
// Airspeed dial and readouts, Mach tape and readout.

#include "display/page_context.h"

namespace mfi::airspeed {

void DrawMachTape(PageContext& page);
void DrawAirspeedDial(PageContext& page);
void DrawIndicatedAirspeedReadout(PageContext& page);
void DrawTrueAirspeedReadout(PageContext& page);
void DrawIndicatedAirspeedBox(PageContext& page);
void DrawMachReadout(PageContext& page);

}  // namespace mfi::airspeed
