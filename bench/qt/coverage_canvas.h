#pragma once
// A canvas that passes every operation on to another one and adds up the
// surface pixels the operations cover: the floor a frame is measured against
// is copying that many pixels.

#include <QFont>

#include <array>
#include <cstdint>

#include "display/canvas.h"

namespace mfi::bench {

class CoverageCanvas : public Canvas {
 public:
  explicit CoverageCanvas(Canvas& drawOn) : drawOn_(drawOn) {}

  double coveredPixels() const { return covered_; }
  void restart() { covered_ = 0; }

  void LoadArtwork() override { drawOn_.LoadArtwork(); }
  const ArtworkImage* FindImage(std::string_view name) const override { return drawOn_.FindImage(name); }
  void ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) override;
  void BeginFrame() override { drawOn_.BeginFrame(); }
  void SetSmoothing(bool on) override { drawOn_.SetSmoothing(on); }
  void EndFrame() override { drawOn_.EndFrame(); }
  void DrawSprite(const Sprite& sprite) override;
  void SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) override;
  void SetTextColour(TextRenderer renderer, Colour colour) override { drawOn_.SetTextColour(renderer, colour); }
  void DrawText(TextRenderer renderer, int x, int y, std::string_view text) override;
  void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) override;
  void FillRect(Colour colour, double x, double y, double width, double height) override;
  void FillSector(Colour colour, int closed, double centreX, double centreY, double radius, double startAngle,
                  double endAngle) override;

 private:
  Canvas& drawOn_;
  double covered_ = 0;
  std::array<QFont, kTextRendererCount> fonts_;
};

}  // namespace mfi::bench
