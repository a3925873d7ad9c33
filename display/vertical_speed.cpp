#include "display/vertical_speed.h"

#include <cmath>
#include <string>
#include <string_view>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/text_format.h"

namespace mfi::vertical_speed {
namespace {

constexpr int kReadoutX = 630;
constexpr int kReadoutY = 120;
// Descents faster than 1 m/s read with a spaced minus ("- 12"); slower ones
// keep the plain form, so exactly -1 reads "-1".
constexpr double kSpacedMinusBelow = -1;
constexpr std::string_view kSpacedMinus = "- ";

}  // namespace

void DrawScaleAndNeedle(PageContext& page) {
  page.canvas.DrawSprite(page.sprites.Vertical_speed);
  Sprite& needle = page.sprites.Vertical_speed_arrow;
  needle.Angle = Single(calibration::kVerticalSpeedDegreesPerMps * page.state.VerticalSpeed +
                        calibration::kVerticalSpeedZeroAngle);
  if (needle.Angle > calibration::kVerticalSpeedAngleMax) needle.Angle = Single(calibration::kVerticalSpeedAngleMax);
  if (needle.Angle < calibration::kVerticalSpeedAngleMin) needle.Angle = Single(calibration::kVerticalSpeedAngleMin);
  page.canvas.DrawSprite(needle);
}

void DrawReadout(PageContext& page) {
  const double speed = page.state.VerticalSpeed;
  const std::string text = speed >= kSpacedMinusBelow
                               ? IntegerText(TruncateToInt64(speed))
                               : std::string(kSpacedMinus) + IntegerText(TruncateToInt64(std::fabs(speed)));
  page.canvas.DrawText(TextRenderer::SpeedsAndDistance, kReadoutX, kReadoutY, text);
}

}  // namespace mfi::vertical_speed
