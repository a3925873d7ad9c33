#include "display/frame.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <exception>

#include "display/conversions.h"
#include "display/flight_page.h"

namespace mfi {
namespace {

// The mark over a page whose telemetry has stopped: a red band across the
// attitude indicator, in the readouts' bold face, white on red.
constexpr int kMarkLeft = 261;
constexpr int kMarkTop = 150;
constexpr int kMarkRight = 541;
constexpr int kMarkBottom = 190;
constexpr int kMarkTextX = 330;
constexpr int kMarkTextY = 158;
constexpr std::uint8_t kMarkRed = 200;
// Recoloured before its every use in a frame: the mark's colour never carries over.
constexpr TextRenderer kMarkRenderer = TextRenderer::BankAndRpm;
constexpr std::string_view kMarkText = "НЕТ ДАННЫХ";

void DrawStaleMark(Canvas& canvas) {
  canvas.DrawBox(kMarkLeft, kMarkTop, kMarkRight, kMarkBottom, 1, 2, kMarkRed, 0, 0);
  canvas.SetTextColour(kMarkRenderer, ColourFromRgba(255, 255, 255, 255));
  canvas.DrawText(kMarkRenderer, kMarkTextX, kMarkTextY, kMarkText);
}

}  // namespace

int LockedHeight(int outerWidth) {
  return static_cast<int>(RoundHalfEven(static_cast<double>(outerWidth) / kHeightDivisor));
}

int FadeOpacity(double normalLoad) {
  if (!(normalLoad > kFadeThreshold)) return kOpaque;
  const double opacity = RoundHalfEven(465.0 - 35.0 * normalLoad);
  // Beyond 93/7 g the formula leaves the opacity range: the window stays fully transparent.
  if (!(opacity > 0)) return 0;
  return opacity > kOpaque ? kOpaque : static_cast<int>(opacity);
}

Frame DrawFrame(PageContext& page, int pageNumber, bool stale) {
  Frame frame;
  try {
    page.canvas.ClearFrame(255, 255, 255, 255);
    page.canvas.BeginFrame();
    page.canvas.SetSmoothing(true);
    frame.opacity = FadeOpacity(page.state.NormalLoad);
    if (pageNumber == kFlightPage) DrawFlightPage(page);
    if (stale) DrawStaleMark(page.canvas);
    page.canvas.EndFrame();
  } catch (const std::exception& error) {
    frame.error = error.what();
  }
  return frame;
}

}  // namespace mfi
