#pragma once
// What every instrument draws on. It draws nothing itself: each operation is
// checked as the renderer would place it and added to the frame's drawing
// list, with the values it was drawn with. What the display keeps from one
// frame to the next beside the sprites lives here too: each text renderer's
// colour, and the fonts set at start.

#include <string>
#include <string_view>

#include "display/draw_list.h"
#include "display/drawing_values.h"

namespace mfi {

class Canvas {
 public:
  Canvas();

  // The first picture the flight page draws, in catalogue order, whose name
  // equals `name` exactly; nullptr if none.
  const ArtworkEntry* FindImage(std::string_view name) const;

  // Starts a new frame's list; the last one is forgotten.
  void StartList();
  const DrawList& list() const { return list_; }

  void ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  void BeginFrame();
  void SetSmoothing(bool on);
  void SetOpacity(int value);
  void EndFrame();
  // Ends a frame broken off by `message`.
  void BreakOff(std::string message);

  // A sprite without a picture draws nothing. Raises FrameError for a
  // position, turn or scale the renderer could not place.
  void DrawSprite(const Sprite& sprite);

  // Sets the renderer's font and resets its colour to opaque white.
  void SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style);
  void SetTextColour(TextRenderer renderer, Colour colour);
  Colour TextColour(TextRenderer renderer) const { return colours_[RendererIndex(renderer)]; }
  const TextFonts& Fonts() const { return fonts_; }
  // One left-aligned line whose cell's top-left corner is (x, y); UTF-8 text.
  void DrawText(TextRenderer renderer, int x, int y, std::string_view text);

  // Columns x1..x2 and rows y1..y2 inclusive; filled 0 or 1; a frame of
  // |thickness| outside (positive) or inside (negative) the rectangle; opaque.
  void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b);
  // Raises FrameError for an edge that does not fit a 32-bit pixel column or row.
  void FillRect(Colour colour, double x, double y, double width, double height);
  // Angles in degrees from +x, clockwise on screen; radius limited to 1000.
  // Raises FrameError for a radius that is not a number, a centre beyond 32
  // bits and, for a sector that reaches the surface, a rim that is not finite.
  void FillSector(Colour colour, int closed, double centreX, double centreY, double radius, double startAngle,
                  double endAngle);

 private:
  DrawList list_;
  std::array<Colour, kTextRendererCount> colours_{};
  TextFonts fonts_;
};

}  // namespace mfi
