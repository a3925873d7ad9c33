#pragma once
// The drawing layer every instrument draws through: a fixed 1024 x 650
// surface, sprites of artwork pictures, nine text renderers, boxes and
// filled shapes. Two implementations: the QPainter surface and a recorder.

#include <cstdint>
#include <string>
#include <string_view>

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

// A loaded artwork picture. Canvases keep the pixels; sprites only point here,
// so swapping a sprite's picture copies nothing.
struct ArtworkImage {
  std::string Name;
  int Width = 0;
  int Height = 0;
};

struct Sprite {
  const ArtworkImage* Image = nullptr;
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
// The renderer's public name in recorded operations: "OmegaFont1" to "OmegaFont9", in the order above.
std::string_view TextRendererName(TextRenderer renderer);

enum class FontStyle { Bold, Underline };

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Makes every artwork picture drawable; called once at start.
  virtual void LoadArtwork() = 0;
  // The first picture, in catalogue order, whose name equals `name` exactly; nullptr if none.
  virtual const ArtworkImage* FindImage(std::string_view name) const = 0;

  virtual void ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) = 0;
  virtual void BeginFrame() = 0;
  virtual void SetSmoothing(bool on) = 0;
  virtual void EndFrame() = 0;

  virtual void DrawSprite(const Sprite& sprite) = 0;

  // Sets the renderer's font and resets its colour to opaque white.
  virtual void SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) = 0;
  virtual void SetTextColour(TextRenderer renderer, Colour colour) = 0;
  // One left-aligned line whose cell's top-left corner is (x, y); UTF-8 text.
  virtual void DrawText(TextRenderer renderer, int x, int y, std::string_view text) = 0;

  // Columns x1..x2 and rows y1..y2 inclusive; filled 0 or 1; a frame of
  // |thickness| outside (positive) or inside (negative) the rectangle; opaque.
  virtual void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness,
                       std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
  virtual void FillRect(Colour colour, double x, double y, double width, double height) = 0;
  // Angles in degrees from +x, clockwise on screen; radius limited to 1000.
  virtual void FillSector(Colour colour, int closed, double centreX, double centreY, double radius,
                          double startAngle, double endAngle) = 0;
};

}  // namespace mfi
