#pragma once
// Engine RPM gauges, temperature bars, afterburner marks and the fuel total.

#include "display/page_context.h"

namespace mfi::engines {

void DrawTemperatureSectors(EngineContext& page);
void DrawRpmReadouts(EngineContext& page);
void DrawRpmBoxes(EngineContext& page);
void DrawFuel(EngineContext& page);
void DrawScaleAndNeedles(EngineContext& page);
void DrawTemperatureReadouts(EngineContext& page);
void DrawTemperatureBoxes(EngineContext& page);

}  // namespace mfi::engines
