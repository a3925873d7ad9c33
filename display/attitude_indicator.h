#pragma once
// Attitude indicator: pitch tape, director bars, bezel, bank labels and readout, aircraft symbol.

#include "display/page_context.h"

namespace mfi::attitude {

void DrawPitchTape(AttitudeContext& page);
void DrawDirectorPitchBar(AttitudeContext& page);
void DrawBezel(AttitudeContext& page);
void DrawBankScaleLabels(AttitudeContext& page);
void DrawBankReadout(AttitudeContext& page);
void DrawDirectorBankBar(AttitudeContext& page);
void DrawAircraftSymbol(AttitudeContext& page);

}  // namespace mfi::attitude
