#pragma once
// The display's own start-up: the nine text renderers and the sprites that
// the flight page draws, created once and kept for the whole run.

#include "display/canvas.h"

namespace mfi {

inline constexpr std::string_view kFontFace = "Arial";

struct FlightPageSprites {
  Sprite ADI_pitch;
  Sprite DRP;
  Sprite DRB;
  Sprite Plane;
  Sprite Main_minus_ADI;
  Sprite Speed;
  Sprite Speed_arrow;
  Sprite Vertical_speed;
  Sprite Vertical_speed_arrow;
  Sprite G_meter;
  Sprite G_meter_arrow;
  Sprite AOA;
  Sprite AOA_arrow;
  Sprite Alt;
  Sprite Alt_KM;
  Sprite Alt_M;
  Sprite HSI_compass;
  Sprite ADF;
  Sprite RMI;
  Sprite Slide_ball;
  Sprite Ball;
  Sprite Mach_meter;
  Sprite HSI_fon;
  Sprite Engine_Fon;
  Sprite Engine_Fon_2;
  Sprite Engine_Left_Arrow;   // its picture swaps to Engine_Left_Arrow_Red
  Sprite Engine_Right_Arrow;  // its picture swaps to Engine_Right_Arrow_Red
  Sprite PPI;
};

// Everything a canvas needs before its first flight page, in this order:
// loads the artwork, sets up the nine text renderers (font, then colour, in
// renderer order) and creates the sprites with their pictures (looked up by
// name), positions, pivots, scales and angles. Throws what loading throws, or
// std::runtime_error naming a missing picture.
FlightPageSprites StartFlightPage(Canvas& canvas);

}  // namespace mfi
