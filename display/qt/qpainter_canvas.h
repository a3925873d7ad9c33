#pragma once
// The canvas that really draws: QPainter's raster engine on a 1024 x 650
// premultiplied ARGB32 QImage. The window (or a PNG writer) shows the
// surface that EndFrame hands over. Drawing operations outside BeginFrame ..
// EndFrame, or before OpenSurface, draw nothing.

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/canvas.h"

class QColor;
class QPainter;

namespace mfi {

class QPainterCanvas : public Canvas {
 public:
  // Where the artwork PNGs are looked for, first to last.
  explicit QPainterCanvas(std::vector<std::string> artworkDirectories);
  ~QPainterCanvas() override;

  // When set, a picture that cannot be read (missing from every directory,
  // undecodable or of the wrong size) is replaced by a marked placeholder of
  // its catalogue size instead of failing (tests, tools and benchmarks only).
  void allowPlaceholders(bool allow) { allowPlaceholders_ = allow; }

  // Called by EndFrame with the finished surface.
  void setFrameSink(std::function<void(const QImage&)> sink) { frameSink_ = std::move(sink); }

  const QImage& surface() const { return surface_; }

  // Creates the surface. Throws std::runtime_error when it cannot be created.
  void OpenSurface();
  // Decodes every picture that the flight page draws once, in the surface's
  // pixel format; pictures that nothing draws are not loaded. Throws
  // std::runtime_error("Error creating texture " + name) for a picture that
  // cannot be loaded. Called once: sprites keep pointers to the pictures.
  void LoadArtwork() override;
  const ArtworkImage* FindImage(std::string_view name) const override;

  void ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) override;
  void BeginFrame() override;
  void SetSmoothing(bool on) override;
  void EndFrame() override;
  // A sprite without a picture draws nothing; a picture that another canvas
  // loaded raises std::invalid_argument.
  void DrawSprite(const Sprite& sprite) override;
  void SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) override;
  void SetTextColour(TextRenderer renderer, Colour colour) override;
  void DrawText(TextRenderer renderer, int x, int y, std::string_view text) override;
  void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) override;
  // Covers the pixels whose centres lie inside the rectangle (left and top
  // edges included).
  void FillRect(Colour colour, double x, double y, double width, double height) override;
  // A negative radius spans no sector and draws nothing; a radius that is not
  // a number raises FrameError, as do a centre beyond 32 bits and a rim point
  // that is not finite.
  void FillSector(Colour colour, int closed, double centreX, double centreY, double radius, double startAngle,
                  double endAngle) override;

 private:
  struct LoadedImage;
  struct TextRendererState;

  bool painting() const;
  // The pixels of a picture loaded by this canvas.
  const QImage& pixelsOf(const ArtworkImage& image) const;
  void drawPicture(const QImage& pixels, const Sprite& sprite, std::int32_t x, std::int32_t y);
  // Runs `draw` once per band of surface rows between `top` and `bottom`,
  // clipped to the band; small draws run once, unclipped.
  void inBands(double top, double bottom, const std::function<void()>& draw);
  // Columns [left, right) and rows [top, bottom), in 64 bits so that no box
  // arithmetic overflows; clipped to the surface.
  void fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const QColor& colour);

  std::vector<std::string> artworkDirectories_;
  bool allowPlaceholders_ = false;
  std::function<void(const QImage&)> frameSink_;
  QImage surface_;
  std::unique_ptr<QPainter> painter_;
  bool smoothing_ = false;
  std::vector<std::unique_ptr<LoadedImage>> images_;
  std::array<std::unique_ptr<TextRendererState>, kTextRendererCount> renderers_;
};

// The artwork directories the programs search: assets/ beside the executable
// (a build tree), then the installed data directory relative to it.
std::vector<std::string> DefaultArtworkDirectories();

}  // namespace mfi
