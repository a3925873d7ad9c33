#pragma once
// The canvas that really draws: QPainter's raster engine on a 1024 x 650
// premultiplied ARGB32 QImage. The window (or a PNG writer) shows the
// surface that EndFrame hands over.

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/canvas.h"

class QPainter;

namespace mfi {

class QPainterCanvas : public Canvas {
 public:
  // Where the artwork PNGs are looked for, first to last.
  explicit QPainterCanvas(std::vector<std::string> artworkDirectories);
  ~QPainterCanvas() override;

  // When set, a picture missing from every directory is replaced by a marked
  // placeholder of its catalogue size instead of failing (tests and tools only).
  void allowPlaceholders(bool allow) { allowPlaceholders_ = allow; }

  // Called by EndFrame with the finished surface.
  void setFrameSink(std::function<void(const QImage&)> sink) { frameSink_ = std::move(sink); }

  const QImage& surface() const { return surface_; }

  // Creates the surface. Throws std::runtime_error when it cannot be created.
  void OpenSurface();
  // Decodes every drawn picture once, in the surface's pixel format. Throws
  // std::runtime_error("Error creating texture " + name) for a picture that
  // cannot be loaded.
  void LoadArtwork() override;
  const ArtworkImage* FindImage(std::string_view name) const override;

  void ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) override;
  void BeginFrame() override;
  void SetSmoothing(bool on) override;
  void EndFrame() override;
  void DrawSprite(const Sprite& sprite) override;
  void SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) override;
  void SetTextColour(TextRenderer renderer, Colour colour) override;
  void DrawText(TextRenderer renderer, int x, int y, std::string_view text) override;
  void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) override;
  void FillRect(Colour colour, double x, double y, double width, double height) override;
  void FillSector(Colour colour, int closed, double centreX, double centreY, double radius, double startAngle,
                  double endAngle) override;

 private:
  struct LoadedImage;
  struct TextRendererState;

  std::vector<std::string> artworkDirectories_;
  bool allowPlaceholders_ = false;
  std::function<void(const QImage&)> frameSink_;
  QImage surface_;
  std::unique_ptr<QPainter> painter_;
  bool smoothing_ = false;
  std::vector<std::unique_ptr<LoadedImage>> images_;
  std::array<std::unique_ptr<TextRendererState>, kTextRendererCount> renderers_;
};

// The artwork directories the programs search: beside the executable, the
// installed data directory, then the source tree's assets/.
std::vector<std::string> DefaultArtworkDirectories();

}  // namespace mfi
