#pragma once
// The screen inside the bezel picture (Main_minus_ADI), in pixels of the
// drawing surface: x 77 to 950, y 71 to 570. What is shown of the surface
// when the display is mounted in a hardware frame (--screen-only).

namespace mfi {

struct BezelScreen {
  int x;
  int y;
  int width;
  int height;
};

inline constexpr BezelScreen kBezelScreen{77, 71, 874, 500};

}  // namespace mfi
