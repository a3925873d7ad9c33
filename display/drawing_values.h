#pragma once
// The values drawing operations carry: the surface's size, colours, sprites
// of artwork pictures and the nine text renderers with their fonts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/artwork_catalogue.h"

namespace mfi {

constexpr int kSurfaceWidth = 1024;
constexpr int kSurfaceHeight = 650;

// 0xAARRGGBB.
using Colour = std::uint32_t;

constexpr Colour ColourFromRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return (Colour{a} << 24) | (Colour{r} << 16) | (Colour{g} << 8) | Colour{b};
}

// A system colour value: above 0x00FFFFFF it already carries its alpha and is
// returned as it is; otherwise it is 0x00BBGGRR and becomes opaque.
constexpr Colour ColourFromSystem(std::uint32_t c) {
  if (c > 0x00FFFFFFu) return c;
  return ColourFromRgba(static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                        static_cast<std::uint8_t>((c >> 16) & 0xFF), 255);
}

struct Sprite {
  // One of the catalogue's pictures; the pixels are the renderer's.
  const ArtworkEntry* Image = nullptr;
  float X = 0;
  float Y = 0;
  float PivotX = 0;
  float PivotY = 0;
  float Angle = 0;  // degrees, clockwise on screen
  float ScaleX = 1;  // exactly 0 is drawn as 1
  float ScaleY = 1;
  float OffsetY = 0;  // added to Y when drawn

  friend bool operator==(const Sprite&, const Sprite&) = default;
};

// The nine text renderers, named by the readouts each draws.
enum class TextRenderer {
  BankScaleLabels = 1,  // the 30 and 60 degree labels on the bezel
  SpeedsAndDistance,    // vertical speed, true airspeed, waypoint distance
  LoadFactorWholePart,  // the load factor's whole part and point
  BoxedReadouts,        // indicated airspeed, altitude, kilometres, engine temperatures
  SmallFigures,         // load factor tenths, Mach, pressure setting, fuel
  FuelLabel,            // the fuel label
  RadarAltitude,        // the radar altitude
  Spare,                // set up with the others; draws nothing on the flight page
  BankAndRpm,           // bank angle, engine RPM and afterburner marks
};
constexpr int kTextRendererCount = 9;
constexpr std::size_t RendererIndex(TextRenderer renderer) { return static_cast<std::size_t>(renderer) - 1; }
// The renderer's public name in recorded operations: "OmegaFont1" to "OmegaFont9", in the order above.
std::string_view TextRendererName(TextRenderer renderer);

enum class FontStyle { Bold, Underline };

struct TextFont {
  std::string face;
  int points = 0;  // at 96 dots per inch
  FontStyle style = FontStyle::Bold;
  friend bool operator==(const TextFont&, const TextFont&) = default;
};
// Each renderer's font, by RendererIndex; a renderer without one draws nothing.
using TextFonts = std::array<std::optional<TextFont>, kTextRendererCount>;

}  // namespace mfi
