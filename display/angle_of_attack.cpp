#include "display/angle_of_attack.h"

namespace mfi::angle_of_attack {

void DrawScaleAndPointer(PageContext&) {}

}  // namespace mfi::angle_of_attack
