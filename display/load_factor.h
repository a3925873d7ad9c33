#pragma once
// Load factor scale, its sliding pointer and the readout that rides with it.

#include "display/page_context.h"

namespace mfi::load_factor {

void DrawScaleAndPointer(LoadFactorContext& page);
void DrawReadout(LoadFactorContext& page);

}  // namespace mfi::load_factor
