#pragma once
// The flight page: its 43 drawing steps in painter's order. Each instrument
// step reads the flight state and moves only its own sprites; two steps then
// hold navigation values within their limits in the flight state, where the
// held value stays until the next telemetry line replaces it.

#include <array>
#include <string_view>

#include "display/page_context.h"

namespace mfi {

struct FlightPageStep {
  int number;
  std::string_view item;
  std::string_view instrument;
  void (*draw)(PageContext& page);
  void (*holdAfter)(FlightState& state) = nullptr;  // runs once the step has drawn
};

extern const std::array<FlightPageStep, 43> kFlightPageSteps;

// Runs every step in order. A FrameError ends the page where it is raised.
void DrawFlightPage(PageContext& page);

}  // namespace mfi
