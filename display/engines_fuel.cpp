#include "display/engines_fuel.h"

namespace mfi::engines {

void DrawTemperatureSectors(PageContext&) {}
void DrawRpmReadouts(PageContext&) {}
void DrawRpmBoxes(PageContext&) {}
void DrawFuel(PageContext&) {}
void DrawScaleAndNeedles(PageContext&) {}
void DrawTemperatureReadouts(PageContext&) {}
void DrawTemperatureBoxes(PageContext&) {}

}  // namespace mfi::engines
