#pragma once
// What an instrument step works on: the flight state it reads, the canvas it
// draws on and its own instrument's sprites, which it moves.

#include "display/canvas.h"
#include "display/display_setup.h"
#include "telemetry/flight_state.h"

namespace mfi {

template <typename Sprites>
struct InstrumentContext {
  const FlightState& state;
  Canvas& canvas;
  Sprites& sprites;
};

using AttitudeContext = InstrumentContext<AttitudeSprites>;
using AirspeedContext = InstrumentContext<AirspeedSprites>;
using VerticalSpeedContext = InstrumentContext<VerticalSpeedSprites>;
using LoadFactorContext = InstrumentContext<LoadFactorSprites>;
using AngleOfAttackContext = InstrumentContext<AngleOfAttackSprites>;
using AltimeterContext = InstrumentContext<AltimeterSprites>;
using NavigationContext = InstrumentContext<NavigationSprites>;
using EngineContext = InstrumentContext<EngineSprites>;
using FlapsGearContext = InstrumentContext<FlapsGearSprites>;

// What the whole page works on. The state is writable for the page's one
// step that holds the navigation values within their limits.
struct PageContext {
  FlightState& state;
  Canvas& canvas;
  FlightPageSprites& sprites;
};

}  // namespace mfi
