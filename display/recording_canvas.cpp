/*
 * Turns drawing calls into RecordedOps and, when a canvas was given, repeats each call there. Text
 * colours take another path: SetFont and SetTextColour add no operation but change a per-renderer
 * table, from which DrawText copies the colour into its own operation. Artwork comes from the
 * given canvas, or else from kArtworkCatalogue. OpToJson later turns stored operations into JSON,
 * one at a time, through JsonWriter.
 */
#include "display/recording_canvas.h"

#include <cstdio>

#include "display/artwork_catalogue.h"
#include "display/sprite_placement.h"

namespace mfi {
namespace {

// Renderer values count from 1 and array slots from 0, so value 9 uses slot 8. A value of 0 would
// wrap to a huge index, so callers must pass a real renderer.
std::size_t rendererIndex(TextRenderer renderer) { return static_cast<std::size_t>(renderer) - 1; }

// Nine significant digits are enough to tell any two floats apart, so a sprite's float fields
// survive the trip through text; doubles may lose their last digits.
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

std::string hexColour(Colour colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(colour));
  return buffer;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Without the cast, a signed char would make the bytes of UTF-8 letters negative, hence below
    // 0x20, and they would be escaped one by one instead of passing through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// std::visit picks the overload for the operation held. Each alternative of RecordedOp needs one
// here, or OpToJson does not compile.
struct JsonWriter {
  // The raw literal ends at the bracket and quote, so the quote before them is JSON: it opens the
  // colour string, which the last piece closes.
  std::string operator()(const ClearOp& op) const { return R"({"op":"clear","colour":")" + hexColour(op.colour) + "\"}"; }
  std::string operator()(const BeginOp&) const { return R"({"op":"begin"})"; }
  std::string operator()(const SmoothingOp& op) const {
    return std::string(R"({"op":"smoothing","on":)") + (op.on ? "true" : "false") + "}";
  }
  std::string operator()(const OpacityOp& op) const {
    return R"({"op":"opacity","value":)" + std::to_string(op.value) + "}";
  }
  std::string operator()(const EndOp&) const { return R"({"op":"end"})"; }
  std::string operator()(const SpriteOp& op) const {
    const Sprite& s = op.sprite;
    return R"({"op":"sprite","image":)" + jsonString(op.image) + ",\"x\":" + number(s.X) + ",\"y\":" + number(s.Y) +
           ",\"offsetY\":" + number(s.OffsetY) + ",\"pivotX\":" + number(s.PivotX) + ",\"pivotY\":" +
           number(s.PivotY) + ",\"scaleX\":" + number(s.ScaleX) + ",\"scaleY\":" + number(s.ScaleY) +
           ",\"angle\":" + number(s.Angle) + "}";
  }
  std::string operator()(const TextOp& op) const {
    return R"({"op":"text","font":")" + std::string(TextRendererName(op.renderer)) + "\",\"x\":" +
           std::to_string(op.x) + ",\"y\":" + std::to_string(op.y) + ",\"colour\":\"" + hexColour(op.colour) +
           "\",\"text\":" + jsonString(op.text) + "}";
  }
  std::string operator()(const BoxOp& op) const {
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", op.r, op.g, op.b);
    return R"({"op":"box","x1":)" + std::to_string(op.x1) + ",\"y1\":" + std::to_string(op.y1) +
           ",\"x2\":" + std::to_string(op.x2) + ",\"y2\":" + std::to_string(op.y2) +
           ",\"filled\":" + std::to_string(op.filled) + ",\"thickness\":" + std::to_string(op.thickness) +
           ",\"rgb\":\"" + rgb + "\"}";
  }
  std::string operator()(const RectOp& op) const {
    return R"({"op":"rect","colour":")" + hexColour(op.colour) + "\",\"x\":" + number(op.x) + ",\"y\":" +
           number(op.y) + ",\"width\":" + number(op.width) + ",\"height\":" + number(op.height) + "}";
  }
  std::string operator()(const SectorOp& op) const {
    return R"({"op":"sector","colour":")" + hexColour(op.colour) + "\",\"cx\":" + number(op.centreX) +
           ",\"cy\":" + number(op.centreY) + ",\"radius\":" + number(op.radius) + ",\"start\":" +
           number(op.startAngle) + ",\"end\":" + number(op.endAngle) + "}";
  }
  std::string operator()(const ErrorOp& op) const {
    return R"({"op":"error","message":)" + jsonString(op.message) + "}";
  }
};

}  // namespace

std::string_view TextRendererName(TextRenderer renderer) {
  static constexpr std::array<std::string_view, kTextRendererCount> kNames = {
      "OmegaFont1", "OmegaFont2", "OmegaFont3", "OmegaFont4", "OmegaFont5",
      "OmegaFont6", "OmegaFont7", "OmegaFont8", "OmegaFont9"};
  return kNames[rendererIndex(renderer)];
}

std::string OpToJson(const RecordedOp& op) { return std::visit(JsonWriter{}, op); }

RecordingCanvas::RecordingCanvas(Canvas* drawOn) : drawOn_(drawOn) {
  // The same white that SetFont restores, so text drawn before a colour is set is recorded as
  // white.
  colours_.fill(ColourFromRgba(255, 255, 255, 255));
}

void RecordingCanvas::LoadArtwork() {
  // The given canvas keeps its own images and FindImage asks it, so images_ stays empty in that
  // case.
  if (drawOn_ != nullptr) {
    drawOn_->LoadArtwork();
    return;
  }
  // Clearing first keeps a repeated load from doubling the list.
  images_.clear();
  images_.reserve(kArtworkCatalogue.size());
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    images_.push_back(ArtworkImage{std::string(entry.name), entry.width, entry.height});
  }
}

const ArtworkImage* RecordingCanvas::FindImage(std::string_view name) const {
  if (drawOn_ != nullptr) return drawOn_->FindImage(name);
  // The first equal name wins; a name that is not in the list, or any name before LoadArtwork,
  // gives null.
  for (const ArtworkImage& image : images_) {
    if (image.Name == name) return &image;
  }
  return nullptr;
}

void RecordingCanvas::ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // Recorded before it is passed on, so the operation stays in the list even if the given canvas
  // then throws.
  ops_.push_back(ClearOp{ColourFromRgba(r, g, b, a)});
  if (drawOn_ != nullptr) drawOn_->ClearFrame(r, g, b, a);
}
void RecordingCanvas::BeginFrame() {
  ops_.push_back(BeginOp{});
  if (drawOn_ != nullptr) drawOn_->BeginFrame();
}

void RecordingCanvas::SetSmoothing(bool on) {
  ops_.push_back(SmoothingOp{on});
  if (drawOn_ != nullptr) drawOn_->SetSmoothing(on);
}

void RecordingCanvas::EndFrame() {
  ops_.push_back(EndOp{});
  if (drawOn_ != nullptr) drawOn_->EndFrame();
}

void RecordingCanvas::DrawSprite(const Sprite& sprite) {
  // Called only for its checks; the origin is dropped. It comes before the push, so a sprite that
  // cannot be placed leaves no operation behind.
  PlaceSprite(sprite);  // fails where a drawing canvas would
  // A sprite without an image is recorded under an empty name.
  ops_.push_back(SpriteOp{sprite.Image != nullptr ? sprite.Image->Name : std::string(), sprite});
  if (drawOn_ != nullptr) drawOn_->DrawSprite(sprite);
}

void RecordingCanvas::SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) {
  // Setting a font turns the renderer's recorded colour back to white, so a colour must be set
  // after the font, not before it.
  colours_[rendererIndex(renderer)] = ColourFromRgba(255, 255, 255, 255);
  if (drawOn_ != nullptr) drawOn_->SetFont(renderer, face, points, style);
}

void RecordingCanvas::SetTextColour(TextRenderer renderer, Colour colour) {
  colours_[rendererIndex(renderer)] = colour;
  if (drawOn_ != nullptr) drawOn_->SetTextColour(renderer, colour);
}

Colour RecordingCanvas::textColour(TextRenderer renderer) const { return colours_[rendererIndex(renderer)]; }

void RecordingCanvas::DrawText(TextRenderer renderer, int x, int y, std::string_view text) {
  // The colour is taken now, so a later SetTextColour does not alter text already recorded. The
  // text is copied because the view may not outlive the call.
  ops_.push_back(TextOp{renderer, x, y, colours_[rendererIndex(renderer)], std::string(text)});
  if (drawOn_ != nullptr) drawOn_->DrawText(renderer, x, y, text);
}

void RecordingCanvas::DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r,
                              std::uint8_t g, std::uint8_t b) {
  ops_.push_back(BoxOp{x1, y1, x2, y2, filled, thickness, r, g, b});
  if (drawOn_ != nullptr) drawOn_->DrawBox(x1, y1, x2, y2, filled, thickness, r, g, b);
}

void RecordingCanvas::FillRect(Colour colour, double x, double y, double width, double height) {
  ops_.push_back(RectOp{colour, x, y, width, height});
  if (drawOn_ != nullptr) drawOn_->FillRect(colour, x, y, width, height);
}

void RecordingCanvas::FillSector(Colour colour, int closed, double centreX, double centreY, double radius,
                                 double startAngle, double endAngle) {
  ops_.push_back(SectorOp{colour, centreX, centreY, radius, startAngle, endAngle});
  if (drawOn_ != nullptr) drawOn_->FillSector(colour, closed, centreX, centreY, radius, startAngle, endAngle);
}

}  // namespace mfi
