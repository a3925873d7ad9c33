#include "display/navigation.h"

namespace mfi::navigation {

void DrawDeviationScale(PageContext&) {}
void DrawCourseBar(PageContext&) {}
void DrawGlideslopeBar(PageContext&) {}
void DrawCompassAndNeedles(PageContext&) {}
void DrawSlipBall(PageContext&) {}
void DrawDistanceReadout(PageContext&) {}

}  // namespace mfi::navigation
