#pragma once
// Situation indicator: deviation scale and bars, compass card, bearing needles, slip ball, distance.

#include "display/page_context.h"

namespace mfi::navigation {

void DrawDeviationScale(PageContext& page);
void DrawCourseBar(PageContext& page);
void DrawGlideslopeBar(PageContext& page);
void DrawCompassAndNeedles(PageContext& page);
void DrawSlipBall(PageContext& page);
void DrawDistanceReadout(PageContext& page);

}  // namespace mfi::navigation
