#pragma once
// Situation indicator: deviation scale and bars, compass card, bearing needles, slip ball, distance.

#include "display/page_context.h"

namespace mfi::navigation {

void DrawDeviationScale(NavigationContext& page);
void DrawCourseBar(NavigationContext& page);
void DrawGlideslopeBar(NavigationContext& page);
void DrawCompassAndNeedles(NavigationContext& page);
void DrawSlipBall(NavigationContext& page);
// The navigation values held within their limits in the flight state: the
// deviations within +-1 (once their bars are drawn, which hold them too), the
// slip within +-12 (once the ball has swung by the slip as received). A
// value that compares with nothing becomes the lower limit.
void HoldDeviations(FlightState& state);
void HoldSlip(FlightState& state);
void DrawDistanceReadout(NavigationContext& page);

}  // namespace mfi::navigation
