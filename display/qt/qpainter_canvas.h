#pragma once
// The canvas that really draws: QPainter's raster engine on a 1024 x 650
// premultiplied ARGB32 QImage, placing each operation where its geometry
// (display/qt/surface_geometry.h) says. Drawing operations outside
// BeginFrame .. EndFrame, or before OpenSurface, draw nothing.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "display/qt/surface_geometry.h"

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
  void allowPlaceholders(bool allow) { geometry_.allowPlaceholders(allow); }

  const QImage& surface() const { return surface_; }
  bool hasSurface() const { return !surface_.isNull(); }
  // Where each operation lands, as this canvas draws it.
  const SurfaceGeometry& geometry() const { return geometry_; }

  // The part of the surface that frames ended since the last call drew: all
  // of it for a frame without draw areas, the union of its areas for one
  // with them; nothing when no frame ended (a frame broken off by an error
  // does not end).
  QRegion takeDrawnArea();

  // Creates the surface. Throws std::runtime_error when it cannot be created.
  void OpenSurface();
  // Decodes every picture that the flight page draws once, in the surface's
  // pixel format; pictures that nothing draws are not loaded. Throws
  // std::runtime_error("Error creating texture " + name) for a picture that
  // cannot be loaded. Called once: sprites keep pointers to the pictures.
  void LoadArtwork() override;
  const ArtworkImage* FindImage(std::string_view name) const override;

  // A surface whose pixels are shared (a copy of a finished frame kept)
  // is replaced by a new one rather than copied; a new surface that cannot
  // be had raises FrameError("Out of memory").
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

  // Limits the operations that follow, in the frame in progress, to `area`
  // of the surface, until the next call; the frame's drawn area is then the
  // union of the areas it was given. A picture drawn turned or scaled is
  // still drawn whole, exactly as without an area (a clip through it could
  // resample its edge pixels differently): `area` must hold all of its
  // footprint wherever the two meet.
  void setDrawArea(const QRect& area);

 protected:
  // A new, uninitialised surface; a null image when it cannot be allocated.
  virtual QImage newSurface() const;

 private:
  bool painting() const;
  void drawPicture(const SpritePlacement& placement);
  // Runs `draw` once per band of surface rows between `top` and `bottom`,
  // clipped to the band (and to the draw area, when `withinDrawArea`); small
  // draws run once, clipped as the painter is.
  void inBands(double top, double bottom, bool withinDrawArea, const std::function<void(const QRect& reach)>& draw);
  // Columns [left, right) and rows [top, bottom), clipped to the surface.
  void fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const QColor& colour);

  SurfaceGeometry geometry_;
  QImage surface_;
  std::unique_ptr<QPainter> painter_;
  bool smoothing_ = false;
  std::optional<QRect> drawArea_;
  QRegion drawnAreas_;  // of the frame in progress
  QRegion drawnSinceTaken_;
  std::array<QColor, kTextRendererCount> textColours_;
};

// The artwork directories the programs search: assets/ beside the executable
// (a build tree), then the installed data directory relative to it.
std::vector<std::string> DefaultArtworkDirectories();

}  // namespace mfi
