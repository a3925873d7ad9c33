#include "display/navigation.h"

#include <string>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/layout.h"
#include "display/motion_table.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::navigation {
namespace {

namespace cal = calibration;

constexpr double kMetresPerKilometre = 1000;
constexpr Colour kBarColour = ColourFromSystem(0);  // opaque black

constexpr ReadoutPlace kDistanceReadout{TextRenderer::SpeedsAndDistance, 460, 543};
constexpr std::string_view kDistancePrefix = "Д ";
constexpr std::string_view kDistanceSuffix = " км";
constexpr int kDistanceDecimals = 1;

// The lower limit comes first and also catches a value that compares with nothing.
double heldDeviation(double deviation) {
  if (!(deviation >= -cal::kDeviationLimit)) return -cal::kDeviationLimit;
  if (deviation > cal::kDeviationLimit) return cal::kDeviationLimit;
  return deviation;
}

// Here the upper limit comes first.
double heldSlip(double slip) {
  if (slip > cal::kSlipLimit) return cal::kSlipLimit;
  if (!(slip >= -cal::kSlipLimit)) return -cal::kSlipLimit;
  return slip;
}

// A needle's angle on the card whose angle the sprite holds, so that it
// points at the card mark 360 - bearing.
void drawBearingNeedle(NavigationContext& page, Sprite& needle, double bearing) {
  const double cardAngle = page.sprites.HSI_compass.Angle;
  needle.Angle = Single(cal::kFullTurn - bearing + cardAngle + cal::kCompassCardMarkOffset);
  page.canvas.DrawSprite(needle);
}

}  // namespace

void DrawDeviationScale(NavigationContext& page) { page.canvas.DrawSprite(page.sprites.HSI_fon); }

void DrawCourseBar(NavigationContext& page) {
  const double deviation = heldDeviation(page.state.CourseDeviation);
  page.canvas.FillRect(kBarColour, motions::kCourseBar.Curve(deviation), layout::kCourseBar.y,
                       layout::kCourseBar.width, layout::kCourseBar.height);
}

void DrawGlideslopeBar(NavigationContext& page) {
  const double deviation = heldDeviation(page.state.GlideslopeDeviation);
  page.canvas.FillRect(kBarColour, layout::kGlideslopeBar.x, motions::kGlideslopeBar.Curve(deviation),
                       layout::kGlideslopeBar.width, layout::kGlideslopeBar.height);
}

void HoldDeviations(FlightState& state) {
  state.CourseDeviation = heldDeviation(state.CourseDeviation);
  state.GlideslopeDeviation = heldDeviation(state.GlideslopeDeviation);
}

// The needles are drawn over the card.
void DrawCompassAndNeedles(NavigationContext& page) {
  Sprite& card = page.sprites.HSI_compass;
  card.Angle = SpriteField(motions::kCompassCard, page.state.Heading);
  page.canvas.DrawSprite(card);
  drawBearingNeedle(page, page.sprites.ADF, page.state.AdfBearing);
  drawBearingNeedle(page, page.sprites.RMI, page.state.RmiBearing);
}

// The ball swings by the slip as received; the slip held afterwards only
// shows in a later frame drawn before new telemetry arrives.
void DrawSlipBall(NavigationContext& page) {
  page.canvas.DrawSprite(page.sprites.Slide_ball);
  page.sprites.Ball.Angle = SpriteField(motions::kSlipBall, page.state.Slip);
  page.canvas.DrawSprite(page.sprites.Ball);
}

void HoldSlip(FlightState& state) { state.Slip = heldSlip(state.Slip); }

void DrawDistanceReadout(NavigationContext& page) {
  DrawReadout(page.canvas, kDistanceReadout,
              std::string(kDistancePrefix) +
                  FixedText(page.state.WaypointDistance / kMetresPerKilometre, kDistanceDecimals) +
                  std::string(kDistanceSuffix));
}

}  // namespace mfi::navigation
