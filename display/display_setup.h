#pragma once
// The display's own start-up: the nine text renderers and the sprites that
// the flight page draws, created once and kept for the whole run.

#include <string_view>

#include "display/canvas.h"

namespace mfi {

inline constexpr std::string_view kFontFace = "Arial";

// Each instrument's sprites, named after their pictures. An instrument
// moves only its own.
struct AttitudeSprites {
  Sprite ADI_pitch;
  Sprite DRP;
  Sprite DRB;
  Sprite Plane;
  Sprite Main_minus_ADI;  // the bezel over the whole page
};
struct AirspeedSprites {
  Sprite Speed;
  Sprite Speed_arrow;
  Sprite Mach_meter;
};
struct VerticalSpeedSprites {
  Sprite Vertical_speed;
  Sprite Vertical_speed_arrow;
};
struct LoadFactorSprites {
  Sprite G_meter;
  Sprite G_meter_arrow;
};
struct AngleOfAttackSprites {
  Sprite AOA;
  Sprite AOA_arrow;
};
struct AltimeterSprites {
  Sprite Alt;
  Sprite Alt_KM;
  Sprite Alt_M;
};
struct NavigationSprites {
  Sprite HSI_compass;
  Sprite ADF;
  Sprite RMI;
  Sprite Slide_ball;
  Sprite Ball;
  Sprite HSI_fon;
};
struct EngineSprites {
  Sprite Engine_Fon;
  Sprite Engine_Fon_2;
  Sprite Engine_Left_Arrow;   // its picture swaps to Engine_Left_Arrow_Red
  Sprite Engine_Right_Arrow;  // its picture swaps to Engine_Right_Arrow_Red
};
struct FlapsGearSprites {
  Sprite PPI;
};

struct FlightPageSprites {
  AttitudeSprites attitude;
  AirspeedSprites airspeed;
  VerticalSpeedSprites verticalSpeed;
  LoadFactorSprites loadFactor;
  AngleOfAttackSprites angleOfAttack;
  AltimeterSprites altimeter;
  NavigationSprites navigation;
  EngineSprites engines;
  FlapsGearSprites flapsGear;
};

// Everything a canvas needs before its first flight page, in this order:
// sets up the nine text renderers (font, then colour, in renderer order) and
// creates the sprites with their pictures (looked up by name), positions,
// pivots, scales and angles. Throws std::runtime_error naming a missing
// picture.
FlightPageSprites StartFlightPage(Canvas& canvas);

// The sprite that shows the picture `picture` (each sprite is named after
// the picture it starts with); nullptr when no sprite shows it.
Sprite* SpriteShowing(FlightPageSprites& sprites, std::string_view picture);

}  // namespace mfi
