#pragma once
// Engine RPM gauges, temperature bars, afterburner marks and the fuel total.

#include "display/page_context.h"

namespace mfi::engines {

void DrawTemperatureSectors(PageContext& page);
void DrawRpmReadouts(PageContext& page);
void DrawRpmBoxes(PageContext& page);
void DrawFuel(PageContext& page);
void DrawScaleAndNeedles(PageContext& page);
void DrawTemperatureReadouts(PageContext& page);
void DrawTemperatureBoxes(PageContext& page);

}  // namespace mfi::engines
