#pragma once
// Airspeed dial and readouts, Mach tape and readout.

#include "display/page_context.h"

namespace mfi::airspeed {

void DrawMachTape(AirspeedContext& page);
void DrawAirspeedDial(AirspeedContext& page);
void DrawIndicatedAirspeedReadout(AirspeedContext& page);
void DrawTrueAirspeedReadout(AirspeedContext& page);
void DrawIndicatedAirspeedBox(AirspeedContext& page);
void DrawMachReadout(AirspeedContext& page);

}  // namespace mfi::airspeed
