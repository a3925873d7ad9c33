#pragma once
// One frame of the display's picture: the surface cleared, the fade worked
// out from the load factor, the page drawn. The frame hands its results back
// as a value, its drawing list; what becomes of the window (its height, the
// pause, its opacity, the picture shown) is the frame loop's.

#include "display/draw_list.h"
#include "display/page_context.h"

namespace mfi {

// The page that is drawn; any other page number shows the cleared surface.
inline constexpr int kFlightPage = 1;

inline constexpr double kHeightDivisor = 1.6;
inline constexpr double kFadeThreshold = 6.0;
inline constexpr int kOpaque = 255;

// The window's outer height for its outer width: width / 1.6, halves to even.
int LockedHeight(int outerWidth);

// 255 up to 6 g, then 465 - 35 n rounded half to even, held to 0..255.
int FadeOpacity(double normalLoad);

// Draws one frame on the page's canvas, which lists it anew: clear to opaque
// white, begin, smoothing on, the fade, the flight page when `pageNumber` is
// kFlightPage, the mark "НЕТ ДАННЫХ" (no data) over it when `stale`, end. An
// error a step raises ends the list at that step with the error instead of
// the end. The list stays the canvas's until its next frame.
const DrawList& DrawFrame(PageContext& page, int pageNumber, bool stale = false);

}  // namespace mfi
