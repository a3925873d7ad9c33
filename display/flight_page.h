#pragma once
// The flight page: its 43 drawing steps in painter's order.

#include <array>
#include <string_view>

#include "display/page_context.h"

namespace mfi {

struct FlightPageStep {
  int number;
  std::string_view item;
  std::string_view instrument;
  void (*draw)(PageContext& page);
};

extern const std::array<FlightPageStep, 43> kFlightPageSteps;

// Runs every step in order. A FrameError ends the page where it is raised.
void DrawFlightPage(PageContext& page);

}  // namespace mfi
