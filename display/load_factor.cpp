#include "display/load_factor.h"

namespace mfi::load_factor {

void DrawScaleAndPointer(PageContext&) {}
void DrawReadout(PageContext&) {}

}  // namespace mfi::load_factor
