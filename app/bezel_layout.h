#pragma once
// Where the bezel picture (Main_minus_ADI) has its screen and the push-buttons
// the window answers to, in pixels of the drawing surface. The artwork's
// generator lays them out the same way; tests/app check them on the picture.

#include <QPointF>
#include <QRect>

#include <array>

#include "display/bezel_screen.h"

namespace mfi {

inline const QRect kBezelScreenArea(kBezelScreen.x, kBezelScreen.y, kBezelScreen.width, kBezelScreen.height);

// The top row holds ten push-buttons spread evenly over the screen's width,
// half-way between the surface's top edge and the screen's.
inline constexpr int kTopButtonCount = 10;
inline constexpr double kTopButtonRowY = kBezelScreen.y / 2.0;
// A press counts within the button's round well.
inline constexpr double kButtonReach = 24;

constexpr QPointF TopButtonCentre(int index) {
  return {kBezelScreen.x + static_cast<double>(kBezelScreen.width) / kTopButtonCount * (index + 0.5), kTopButtonRowY};
}

// The two buttons nearest the sun and МФИ printed under the last one: the
// last makes the picture brighter, the one beside it dimmer.
inline constexpr QPointF kBrighterButton = TopButtonCentre(kTopButtonCount - 1);
inline constexpr QPointF kDimmerButton = TopButtonCentre(kTopButtonCount - 2);

// The window's outer height for its outer width when it shows the screen
// alone: in the screen's proportions, halves to even.
int ScreenOnlyHeight(int outerWidth);

}  // namespace mfi
