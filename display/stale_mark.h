#pragma once
// The mark over a page whose telemetry has stopped: a band a pilot cannot
// miss, across the attitude indicator, reading "НЕТ ДАННЫХ" (no data).

#include "display/canvas.h"

namespace mfi {

// Draws the mark over whatever the frame has drawn so far.
void DrawStaleMark(Canvas& canvas);

}  // namespace mfi
