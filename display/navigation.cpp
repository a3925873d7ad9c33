#include "display/navigation.h"

#include <string>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::navigation {
namespace {

namespace cal = calibration;

constexpr double kFullTurn = 360;
constexpr double kMetresPerKilometre = 1000;
constexpr Colour kBarColour = ColourFromSystem(0);  // opaque black

constexpr ReadoutPlace kDistanceReadout{TextRenderer::SpeedsAndDistance, 460, 543};
constexpr std::string_view kDistancePrefix = "Д ";
constexpr std::string_view kDistanceSuffix = " км";
constexpr int kDistanceDecimals = 1;

// Held in place in the flight state: the clamped value stays until the next
// telemetry line replaces it. The lower limit comes first and also catches a
// value that compares with nothing.
void clampDeviation(double& deviation) {
  if (!(deviation >= -cal::kDeviationLimit)) deviation = -cal::kDeviationLimit;
  if (deviation > cal::kDeviationLimit) deviation = cal::kDeviationLimit;
}

// Here the upper limit comes first.
void clampSlip(double& slip) {
  if (slip > cal::kSlipLimit) slip = cal::kSlipLimit;
  if (!(slip >= -cal::kSlipLimit)) slip = -cal::kSlipLimit;
}

// A needle's angle on the card whose angle the sprite holds, so that it
// points at the card mark 360 - bearing.
void drawBearingNeedle(PageContext& page, Sprite& needle, double bearing) {
  const double cardAngle = page.sprites.HSI_compass.Angle;
  needle.Angle = Single(kFullTurn - bearing + cardAngle + cal::kCompassCardMarkOffset);
  page.canvas.DrawSprite(needle);
}

}  // namespace

void DrawDeviationScale(PageContext& page) { page.canvas.DrawSprite(page.sprites.HSI_fon); }

void DrawCourseBar(PageContext& page) {
  double& deviation = page.state.CourseDeviation;
  clampDeviation(deviation);
  page.canvas.FillRect(kBarColour, cal::kCourseBarPixelsPerUnit * deviation + cal::kCourseBarCentreX,
                       cal::kCourseBarY, cal::kCourseBarWidth, cal::kCourseBarHeight);
}

void DrawGlideslopeBar(PageContext& page) {
  double& deviation = page.state.GlideslopeDeviation;
  clampDeviation(deviation);
  page.canvas.FillRect(kBarColour, cal::kGlideslopeBarX,
                       cal::kGlideslopeBarCentreY - cal::kGlideslopeBarPixelsPerUnit * deviation,
                       cal::kGlideslopeBarWidth, cal::kGlideslopeBarHeight);
}

// The card turns clockwise as the heading grows; the needles are drawn over it.
void DrawCompassAndNeedles(PageContext& page) {
  Sprite& card = page.sprites.HSI_compass;
  card.Angle = Single(-(kFullTurn - page.state.Heading) - cal::kCompassCardMarkOffset);
  page.canvas.DrawSprite(card);
  drawBearingNeedle(page, page.sprites.ADF, page.state.AdfBearing);
  drawBearingNeedle(page, page.sprites.RMI, page.state.RmiBearing);
}

// The ball swings by the slip as received; the clamp written back only
// shows in a later frame drawn before new telemetry arrives.
void DrawSlipBall(PageContext& page) {
  page.canvas.DrawSprite(page.sprites.Slide_ball);
  page.sprites.Ball.Angle = Single(-cal::kSlipBallDegreesPerUnit * page.state.Slip);
  clampSlip(page.state.Slip);
  page.canvas.DrawSprite(page.sprites.Ball);
}

void DrawDistanceReadout(PageContext& page) {
  DrawReadout(page.canvas, kDistanceReadout,
              std::string(kDistancePrefix) +
                  FixedText(page.state.WaypointDistance / kMetresPerKilometre, kDistanceDecimals) +
                  std::string(kDistanceSuffix));
}

}  // namespace mfi::navigation
