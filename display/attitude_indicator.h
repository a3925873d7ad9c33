#pragma once
// Attitude indicator: pitch tape, director bars, bezel, bank labels and readout, aircraft symbol.

#include "display/page_context.h"

namespace mfi::attitude {

void DrawPitchTape(PageContext& page);
void DrawDirectorPitchBar(PageContext& page);
void DrawBezel(PageContext& page);
void DrawBankScaleLabels(PageContext& page);
void DrawBankReadout(PageContext& page);
void DrawDirectorBankBar(PageContext& page);
void DrawAircraftSymbol(PageContext& page);

}  // namespace mfi::attitude
