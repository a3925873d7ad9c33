#pragma once
// One frame of the display, in its eight phases: height lock, pause, clear,
// begin, smoothing, fade, the page, end.

#include <chrono>
#include <functional>

#include "display/page_context.h"

namespace mfi {

// The page that is drawn; any other page number shows the cleared surface.
inline constexpr int kFlightPage = 1;

inline constexpr std::chrono::milliseconds kFramePause{33};
inline constexpr double kHeightDivisor = 1.6;
inline constexpr double kFadeThreshold = 6.0;
inline constexpr int kOpaque = 255;

// What a frame needs of the window it is shown in.
class FrameWindow {
 public:
  virtual ~FrameWindow() = default;
  virtual int outerWidth() const = 0;
  virtual void setOuterHeight(int height) = 0;
  virtual void setOpacity(int opacity) = 0;
  // Holds the GUI thread for `pause`, then runs `draw`: the rest of the
  // frame. Nothing that `draw` reads can change while the GUI thread is held,
  // so a window may run `draw` on another thread during the pause, provided
  // what `draw` does to the window (opacity, the finished picture) takes
  // effect after the pause and in the order it was done. What `draw` throws
  // reaches the caller after the pause.
  virtual void pauseThenDraw(std::chrono::milliseconds pause, const std::function<void()>& draw) = 0;
};

// The window's outer height for its outer width: width / 1.6, halves to even.
int LockedHeight(int outerWidth);

// 255 up to 6 g, then 465 - 35 n rounded half to even, held to 0..255.
int FadeOpacity(double normalLoad);

// Draws one frame; `currentPage` 1 draws the flight page, anything else only
// the cleared surface. A FrameError leaves the frame unfinished (no EndFrame)
// and propagates to the caller, who reports it.
void RunFrame(FrameWindow& window, PageContext& page, int currentPage);

}  // namespace mfi
