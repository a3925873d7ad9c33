/*
 * Turns each drawing call into an operation appended to the current frame's list, holding the
 * values as they were at that moment. StartList empties the list, calls fill it in order, and
 * list() hands it out; fonts and text colours live outside it and so survive from frame to frame.
 * Calls that check their values do so before appending, so a refused operation leaves the list as
 * it was.
 */
#include "display/canvas.h"

#include <cmath>

#include "display/conversions.h"
#include "display/frame_error.h"
#include "display/placement_rules.h"
#include "display/sprite_placement.h"

namespace mfi {
namespace {

constexpr Colour kOpaqueWhite = ColourFromRgba(255, 255, 255, 255);

}  // namespace

Canvas::Canvas() { colours_.fill(kOpaqueWhite); }

const ArtworkEntry* Canvas::FindImage(std::string_view name) const {
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    if (entry.drawn && entry.name == name) return &entry;
  }
  return nullptr;
}

void Canvas::StartList() { list_.ops.clear(); }

void Canvas::ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  list_.ops.emplace_back(ClearOp{ColourFromRgba(r, g, b, a)});
}

void Canvas::BeginFrame() { list_.ops.emplace_back(BeginOp{}); }

void Canvas::SetSmoothing(bool on) { list_.ops.emplace_back(SmoothingOp{on}); }

void Canvas::SetOpacity(int value) { list_.ops.emplace_back(OpacityOp{value}); }

void Canvas::EndFrame() { list_.ops.emplace_back(EndOp{}); }

void Canvas::BreakOff(std::string message) { list_.ops.emplace_back(ErrorOp{std::move(message)}); }

void Canvas::DrawSprite(const Sprite& sprite) {
  const SpriteOrigin origin = PlaceSprite(sprite);
  // PlaceSprite has already run, so an error it raises reaches the caller even for a sprite
  // without a picture. Past this line the picture is set, which the writers of JSON and messages
  // need when they read its name.
  if (sprite.Image == nullptr) return;
  RequirePlaceable(sprite, origin);
  list_.ops.emplace_back(SpriteOp{sprite});
}

void Canvas::SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) {
  fonts_.at(RendererIndex(renderer)) = TextFont{std::string(face), points, style};
  colours_.at(RendererIndex(renderer)) = kOpaqueWhite;
}

void Canvas::SetTextColour(TextRenderer renderer, Colour colour) { colours_.at(RendererIndex(renderer)) = colour; }

void Canvas::DrawText(TextRenderer renderer, int x, int y, std::string_view text) {
  // The colour and text are copied, so a later SetTextColour leaves text already in the list
  // alone.
  list_.ops.emplace_back(TextOp{renderer, x, y, colours_.at(RendererIndex(renderer)), std::string(text)});
}

void Canvas::DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b) {
  list_.ops.emplace_back(BoxOp{x1, y1, x2, y2, filled, thickness, r, g, b});
}

void Canvas::FillRect(Colour colour, double x, double y, double width, double height) {
  RequireRectPixels(x, y, width, height);
  list_.ops.emplace_back(RectOp{colour, x, y, width, height});
}

void Canvas::FillSector(Colour colour, int /*closed: a filled sector is always closed*/, double centreX,
                        double centreY, double radius, double startAngle, double endAngle) {
  const SectorOp sector{colour, centreX, centreY, radius, startAngle, endAngle};
  RequireSectorOutline(sector);
  list_.ops.emplace_back(sector);
}

}  // namespace mfi
