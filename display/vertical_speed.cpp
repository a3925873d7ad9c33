#include "display/vertical_speed.h"

namespace mfi::vertical_speed {

void DrawScaleAndNeedle(PageContext&) {}
void DrawReadout(PageContext&) {}

}  // namespace mfi::vertical_speed
