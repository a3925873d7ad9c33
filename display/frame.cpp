/*
 * Records one frame as a drawing list on the page's canvas, the fade going in ahead of the page's
 * own operations; a standard exception ends up in the list too, so the caller still gets one.
 */
#include "display/frame.h"

#include <exception>

#include "display/conversions.h"
#include "display/flight_page.h"
#include "display/stale_mark.h"

namespace mfi {

int LockedHeight(int outerWidth) {
  return static_cast<int>(RoundHalfEven(static_cast<double>(outerWidth) / kHeightDivisor));
}

int FadeOpacity(double normalLoad) {
  // Negated so that a NaN load also gives an opaque window; 7 g gives 465 - 245 = 220.
  if (!(normalLoad > kFadeThreshold)) return kOpaque;
  const double opacity = RoundHalfEven(465.0 - 35.0 * normalLoad);
  // Beyond 93/7 g the formula leaves the opacity range: the window stays fully transparent.
  if (!(opacity > 0)) return 0;
  return opacity > kOpaque ? kOpaque : static_cast<int>(opacity);
}

const DrawList& DrawFrame(PageContext& page, int pageNumber, bool stale) {
  Canvas& canvas = page.canvas;
  canvas.StartList();
  try {
    canvas.ClearFrame(255, 255, 255, 255);
    canvas.BeginFrame();
    canvas.SetSmoothing(true);
    canvas.SetOpacity(FadeOpacity(page.state.NormalLoad));
    if (pageNumber == kFlightPage) DrawFlightPage(page);
    // Comes after the page so that the mark lies on top, and is drawn for other page numbers too.
    if (stale) DrawStaleMark(canvas);
    canvas.EndFrame();
  } catch (const std::exception& error) {
    canvas.BreakOff(error.what());
  }
  return canvas.list();
}

}  // namespace mfi
