/*
 * Builds the start state of the flight page from two constant tables, one row per text renderer
 * and one per sprite. StartFlightPage first gives the canvas its fonts and colours, then fills a
 * fresh set of sprites, looking each picture up by name through the canvas. The sprite table
 * stores functions that find a sprite inside whatever set they are given, not addresses, so
 * SpriteShowing can use the same rows on the caller's own copy later.
 */
#include "display/display_setup.h"

#include <array>
#include <stdexcept>
#include <string>

namespace mfi {
namespace {

struct TextRendererSetup {
  TextRenderer renderer;
  int points;
  FontStyle style;
  Colour colour;
};

// The array size is fixed by kTextRendererCount: an extra row fails to compile, but a forgotten
// one compiles and leaves a zeroed entry at the end.
constexpr std::array<TextRendererSetup, kTextRendererCount> kTextRenderers = {{
    {TextRenderer::BankScaleLabels, 10, FontStyle::Bold, ColourFromRgba(255, 255, 255, 255)},
    {TextRenderer::SpeedsAndDistance, 16, FontStyle::Bold, ColourFromRgba(50, 50, 50, 255)},
    {TextRenderer::LoadFactorWholePart, 17, FontStyle::Underline, ColourFromRgba(50, 50, 50, 255)},
    {TextRenderer::BoxedReadouts, 16, FontStyle::Underline, ColourFromRgba(50, 50, 50, 255)},
    {TextRenderer::SmallFigures, 13, FontStyle::Bold, ColourFromRgba(50, 60, 50, 255)},
    {TextRenderer::FuelLabel, 12, FontStyle::Underline, ColourFromRgba(50, 50, 50, 255)},
    {TextRenderer::RadarAltitude, 20, FontStyle::Underline, ColourFromRgba(95, 129, 104, 255)},
    {TextRenderer::Spare, 10, FontStyle::Bold, ColourFromRgba(50, 50, 50, 255)},
    {TextRenderer::BankAndRpm, 16, FontStyle::Bold, ColourFromRgba(0, 200, 81, 255)},
}};

// A sprite found in its instrument's group.
template <auto group, auto member>
Sprite& spriteIn(FlightPageSprites& sprites) {
  // Reads left to right: first the instrument's group in the set, then the sprite in that group.
  // Both member pointers are template arguments, so each pair makes its own plain function whose
  // address fits in a constexpr table.
  return sprites.*group.*member;
}

// One sprite's start values. The single scale serves both axes, and the numbers in a row follow
// the field order x, y, pivotX, pivotY, scale, angle: the Plane row gives position (-44, 16),
// pivot (0.5, 0.75), scale 0.26 and angle 0.
struct SpriteSetup {
  Sprite& (*sprite)(FlightPageSprites& sprites);
  std::string_view picture;
  float x, y, pivotX, pivotY, scale, angle;
};

// Every sprite of FlightPageSprites has exactly one row here. A sprite added there needs a row and
// a larger count; without the row it gets no picture, and with the count raised alone the last
// entry would hold a null function pointer.
constexpr std::array<SpriteSetup, 28> kSprites = {{
    {spriteIn<&FlightPageSprites::attitude, &AttitudeSprites::ADI_pitch>, "ADI_pitch", 275, 16, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::attitude, &AttitudeSprites::DRP>, "DRP", 373, 206, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::attitude, &AttitudeSprites::DRB>, "DRB", 402, 206, 0.5f, 1, 1, 0},
    {spriteIn<&FlightPageSprites::attitude, &AttitudeSprites::Plane>, "Plane", -44, 16, 0.5f, 0.75f, 0.26f, 0},
    {spriteIn<&FlightPageSprites::attitude, &AttitudeSprites::Main_minus_ADI>, "Main_minus_ADI", 0, 0, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::airspeed, &AirspeedSprites::Speed>, "Speed", 103, 330, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::airspeed, &AirspeedSprites::Speed_arrow>, "Speed_arrow", 127, 394, 1, 1, 1, 0},
    {spriteIn<&FlightPageSprites::verticalSpeed, &VerticalSpeedSprites::Vertical_speed>, "Vertical_speed", 555, 113, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::verticalSpeed, &VerticalSpeedSprites::Vertical_speed_arrow>, "Vertical_speed_arrow", 650, 147, 0.25f, 1, 1, -90},
    {spriteIn<&FlightPageSprites::loadFactor, &LoadFactorSprites::G_meter>, "G_meter", 90, 90, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::loadFactor, &LoadFactorSprites::G_meter_arrow>, "G_meter_arrow", 93, 90, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::angleOfAttack, &AngleOfAttackSprites::AOA>, "AOA", 160, 107, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::angleOfAttack, &AngleOfAttackSprites::AOA_arrow>, "AOA_arrow", 185, 215, 1, 1, 1, 0},
    {spriteIn<&FlightPageSprites::altimeter, &AltimeterSprites::Alt>, "Alt", 488, 335, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::altimeter, &AltimeterSprites::Alt_KM>, "Alt_KM", 592, 402, 0.1f, 0.9f, 1, 0},
    {spriteIn<&FlightPageSprites::altimeter, &AltimeterSprites::Alt_M>, "Alt_M", 568, 436, 0.82f, 0.05f, 1, 0},
    {spriteIn<&FlightPageSprites::navigation, &NavigationSprites::HSI_compass>, "HSI_compass", 318, 380, 0.5f, 0.5f, 1, 0},
    {spriteIn<&FlightPageSprites::navigation, &NavigationSprites::ADF>, "ADF", 396, 384, 0.5f, 0.5f, 1, 0},
    {spriteIn<&FlightPageSprites::navigation, &NavigationSprites::RMI>, "RMI", 395, 384, 0.5f, 0.5f, 1, 0},
    {spriteIn<&FlightPageSprites::navigation, &NavigationSprites::Slide_ball>, "Slide_ball", 356, 340, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::navigation, &NavigationSprites::Ball>, "Ball", 399, 160, 0.5f, 0, 1, 0},
    {spriteIn<&FlightPageSprites::airspeed, &AirspeedSprites::Mach_meter>, "Mach_meter", 0, 392, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::navigation, &NavigationSprites::HSI_fon>, "HSI_fon", 350, 415, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::engines, &EngineSprites::Engine_Fon>, "Engine_Fon", 730, 155, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::engines, &EngineSprites::Engine_Fon_2>, "Engine_Fon_2", 740, 155, 0, 0, 1, 0},
    {spriteIn<&FlightPageSprites::engines, &EngineSprites::Engine_Left_Arrow>, "Engine_Left_Arrow", 502, 180, 0, 0.5f, 1.2f, 0},
    {spriteIn<&FlightPageSprites::engines, &EngineSprites::Engine_Right_Arrow>, "Engine_Right_Arrow", 905, 180, 1, 0.5f, 1.2f, 0},
    {spriteIn<&FlightPageSprites::flapsGear, &FlapsGearSprites::PPI>, "PPI", 745, 415, 0, 0, 0.9f, 0},
}};

void setUpTextRenderers(Canvas& canvas) {
  for (const TextRendererSetup& setup : kTextRenderers) {
    // The font has to come first, because SetFont resets the renderer's colour to white and would
    // wipe out a colour set before it.
    canvas.SetFont(setup.renderer, kFontFace, setup.points, setup.style);
    canvas.SetTextColour(setup.renderer, setup.colour);
  }
}

FlightPageSprites createSprites(const Canvas& canvas) {
  FlightPageSprites sprites;
  for (const SpriteSetup& setup : kSprites) {
    Sprite& sprite = setup.sprite(sprites);
    // Resets the fields that the table has no column for, such as OffsetY, to their defaults
    // before the rest are filled in.
    sprite = Sprite{};
    sprite.Image = canvas.FindImage(setup.picture);
    // A missing picture stops the start-up here, so every sprite in a returned set has one.
    if (sprite.Image == nullptr) throw std::runtime_error("Error creating texture " + std::string(setup.picture));
    sprite.X = setup.x;
    sprite.Y = setup.y;
    sprite.PivotX = setup.pivotX;
    sprite.PivotY = setup.pivotY;
    sprite.ScaleX = setup.scale;
    sprite.ScaleY = setup.scale;
    sprite.Angle = setup.angle;
  }
  return sprites;
}

}  // namespace

// Matches the starting picture in the table, not the sprite's present Image: after an engine arrow
// swaps to its red picture it is still found as Engine_Left_Arrow, and the red name finds nothing.
// The pointer leads into `sprites` and lives only as long as that set.
Sprite* SpriteShowing(FlightPageSprites& sprites, std::string_view picture) {
  for (const SpriteSetup& setup : kSprites) {
    if (setup.picture == picture) return &setup.sprite(sprites);
  }
  return nullptr;
}

FlightPageSprites StartFlightPage(Canvas& canvas) {
  setUpTextRenderers(canvas);
  return createSprites(canvas);
}

}  // namespace mfi
