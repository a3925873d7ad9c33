#include "display/attitude_indicator.h"

namespace mfi::attitude {

void DrawPitchTape(PageContext&) {}
void DrawDirectorPitchBar(PageContext&) {}
void DrawBezel(PageContext&) {}
void DrawBankScaleLabels(PageContext&) {}
void DrawBankReadout(PageContext&) {}
void DrawDirectorBankBar(PageContext&) {}
void DrawAircraftSymbol(PageContext&) {}

}  // namespace mfi::attitude
