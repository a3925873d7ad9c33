#pragma once
// Angle of attack scale and pointer.

#include "display/page_context.h"

namespace mfi::angle_of_attack {

void DrawScaleAndPointer(AngleOfAttackContext& page);

}  // namespace mfi::angle_of_attack
