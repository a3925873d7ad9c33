#include "display/flaps_gear.h"

#include <array>
#include <cstdint>

#include "display/calibration.h"
#include "display/conversions.h"

namespace mfi::flaps_gear {
namespace {

namespace cal = calibration;

// Bars and lamps are bright green boxes over the picture's dark blocks.
constexpr std::uint8_t kGreenR = 0;
constexpr std::uint8_t kGreenG = 255;
constexpr std::uint8_t kGreenB = 0;
constexpr int kFilled = 1;
constexpr int kNoFrame = 0;
// The lamp's frame lies inside the box in the fill's colour: one solid box.
constexpr int kLampFrame = -2;
constexpr double kGearDown = 1;

struct Columns {
  int x1;
  int x2;
};
constexpr std::array<Columns, 2> kFlapBars{{{749, 785}, {884, 920}}};  // left, right
constexpr int kFlapBarTopRow = 499;
static_assert(kFlapBarTopRow == cal::kFlapBarTop);
constexpr Columns kAirbrakeBar{826, 845};
constexpr int kAirbrakeBarBottomRow = 430;
static_assert(kAirbrakeBarBottomRow == cal::kAirbrakeBarBottom);

struct Lamp {
  int x1;
  int y1;
  int x2;
  int y2;
};
constexpr std::array<Lamp, 3> kGearLamps{{{829, 515, 840, 535}, {799, 548, 810, 568}, {860, 548, 871, 568}}};

void drawGreenBox(Canvas& canvas, int x1, int y1, int x2, int y2, int thickness) {
  canvas.DrawBox(x1, y1, x2, y2, kFilled, thickness, kGreenR, kGreenG, kGreenB);
}

}  // namespace

void DrawPicture(PageContext& page) { page.canvas.DrawSprite(page.sprites.PPI); }

// The flap bars grow downward from their top row.
void DrawFlapBars(PageContext& page) {
  const double edge = cal::kFlapPixelsPerUnit * page.state.Flaps + cal::kFlapBarTop;
  const std::int32_t bottom = CheckedInt32(RoundHalfEven(edge));
  for (const Columns& bar : kFlapBars) drawGreenBox(page.canvas, bar.x1, kFlapBarTopRow, bar.x2, bottom, kNoFrame);
}

// The airbrake bar grows upward from its bottom row.
void DrawAirbrakeBar(PageContext& page) {
  const double travel = cal::kAirbrakePixelsPerUnit - cal::kAirbrakePixelsPerUnit * page.state.Airbrake;
  const std::int32_t top = CheckedInt32(RoundHalfEven(travel) + cal::kAirbrakeBarTop);
  drawGreenBox(page.canvas, kAirbrakeBar.x1, top, kAirbrakeBar.x2, kAirbrakeBarBottomRow, kNoFrame);
}

// Only exactly 1 means the gear is down; anything else leaves the dark blocks.
void DrawGearLamps(PageContext& page) {
  if (page.state.GearDown != kGearDown) return;
  for (const Lamp& lamp : kGearLamps) drawGreenBox(page.canvas, lamp.x1, lamp.y1, lamp.x2, lamp.y2, kLampFrame);
}

}  // namespace mfi::flaps_gear
