#pragma once
// What every instrument step works on: the flight state it reads (and, for
// the navigation clamps, writes), the canvas it draws on and the sprites.

#include "display/canvas.h"
#include "display/display_setup.h"
#include "telemetry/flight_state.h"

namespace mfi {

struct PageContext {
  FlightState& state;
  Canvas& canvas;
  FlightPageSprites& sprites;
};

}  // namespace mfi
