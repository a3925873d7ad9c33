#include "display/flaps_gear.h"

#include <array>
#include <cstdint>

#include "display/conversions.h"
#include "display/layout.h"
#include "display/motion_table.h"

namespace mfi::flaps_gear {
namespace {

// Bars and lamps are bright green boxes over the picture's dark blocks.
constexpr std::uint8_t kGreenR = 0;
constexpr std::uint8_t kGreenG = 255;
constexpr std::uint8_t kGreenB = 0;
constexpr int kFilled = 1;
constexpr int kNoFrame = 0;
// The lamp's frame lies inside the box in the fill's colour: one solid box.
constexpr int kLampFrame = -2;
constexpr double kGearDown = 1;

void drawGreenBox(Canvas& canvas, int x1, int y1, int x2, int y2, int thickness) {
  canvas.DrawBox(x1, y1, x2, y2, kFilled, thickness, kGreenR, kGreenG, kGreenB);
}

}  // namespace

void DrawPicture(FlapsGearContext& page) { page.canvas.DrawSprite(page.sprites.PPI); }

// The flap bars grow downward from their top row.
void DrawFlapBars(FlapsGearContext& page) {
  const std::int32_t bottom = CheckedInt32(RoundHalfEven(motions::kFlapBarBottom.Curve(page.state.Flaps)));
  for (const layout::Columns& bar : layout::kFlapBars) {
    drawGreenBox(page.canvas, bar.x1, layout::kFlapBarTop, bar.x2, bottom, kNoFrame);
  }
}

// The airbrake bar grows upward from its bottom row.
void DrawAirbrakeBar(FlapsGearContext& page) {
  const double travel = motions::kAirbrakeBarTravel.Curve(page.state.Airbrake);
  const std::int32_t top = CheckedInt32(RoundHalfEven(travel) + layout::kAirbrakeBarTop);
  drawGreenBox(page.canvas, layout::kAirbrakeBar.x1, top, layout::kAirbrakeBar.x2, layout::kAirbrakeBarBottom, kNoFrame);
}

// Only exactly 1 means the gear is down; anything else leaves the dark blocks.
void DrawGearLamps(FlapsGearContext& page) {
  if (page.state.GearDown != kGearDown) return;
  for (const layout::Block& lamp : layout::kGearLamps) {
    drawGreenBox(page.canvas, lamp.x1, lamp.y1, lamp.x2, lamp.y2, kLampFrame);
  }
}

}  // namespace mfi::flaps_gear
