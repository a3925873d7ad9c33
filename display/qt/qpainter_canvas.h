#pragma once
// The canvas that really draws: QPainter's raster engine on a 1024 x 650
// premultiplied ARGB32 QImage. The window (or a PNG writer) shows the
// surface that EndFrame hands over. Drawing operations outside BeginFrame ..
// EndFrame, or before OpenSurface, draw nothing.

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

class QColor;
class QPainter;
class QPolygonF;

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

  // Called by EndFrame with the finished surface and the part of it that the
  // frame drew: all of it, unless the frame was given draw areas.
  using FrameSink = std::function<void(const QImage& surface, const QRegion& drawn)>;
  void setFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }

  const QImage& surface() const { return surface_; }
  bool hasSurface() const { return !surface_.isNull(); }

  // Creates the surface. Throws std::runtime_error when it cannot be created.
  void OpenSurface();
  // Decodes every picture that the flight page draws once, in the surface's
  // pixel format; pictures that nothing draws are not loaded. Throws
  // std::runtime_error("Error creating texture " + name) for a picture that
  // cannot be loaded. Called once: sprites keep pointers to the pictures.
  void LoadArtwork() override;
  const ArtworkImage* FindImage(std::string_view name) const override;

  // A new surface that cannot be had raises FrameError("Out of memory").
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
  // of the surface, until the next call; EndFrame then hands the frame sink
  // the union of the areas the frame was given. A picture drawn rotated or
  // scaled is still drawn whole, exactly as without an area (a clip through
  // it could resample its edge pixels differently): `area` must hold all of
  // its SpriteFootprint wherever the two meet.
  void setDrawArea(const QRect& area);

  // Where each operation would draw now: the surface pixels it can change
  // (empty when it draws nothing). Each raises what the operation would.
  struct SpriteFootprint {
    QRect area;
    // Pixels the picture covers opaquely, hiding what lies below (a part of
    // them, in blocks); only for pictures drawn unrotated and unscaled.
    QRegion opaque;
    bool drawnWhole = false;  // rotated or scaled: see setDrawArea
  };
  SpriteFootprint spriteFootprint(const Sprite& sprite) const;
  QRect textArea(TextRenderer renderer, int x, int y, std::string_view text) const;
  QRect boxArea(int x1, int y1, int x2, int y2, int filled, int thickness) const;
  QRect rectArea(double x, double y, double width, double height) const;
  QRect sectorArea(double centreX, double centreY, double radius, double startAngle, double endAngle) const;

  // A sector as FillSector takes it.
  struct SectorShape {
    double centreX, centreY, radius, startAngle, endAngle;
  };
  // A rectangle within the bounds of `within` that holds every pixel of
  // `within` that one of the two sectors fills and the other does not, each
  // filled as FillSector fills it: drawn in one colour, they leave different
  // pixels only there. Where only one of the two angles moved and `within`
  // keeps clear of the rim, that is the wedge the moved edge swept;
  // otherwise all of `within`'s bounds.
  QRect sectorsDiffer(const SectorShape& a, const SectorShape& b, const QRegion& within) const;

 protected:
  // A new, uninitialised surface; a null image when it cannot be allocated.
  virtual QImage newSurface() const;

 private:
  struct LoadedImage;
  struct TextRendererState;
  struct SpritePlacement;
  struct RememberedOutline;

  bool painting() const;
  // The picture a sprite shows, loaded by this canvas.
  const LoadedImage& loadedOf(const ArtworkImage& image) const;
  // Where and how a sprite's picture lands; raises what DrawSprite would.
  SpritePlacement placeSprite(const Sprite& sprite) const;
  // The sector's outline, or nothing when it lies off the surface; raises
  // what FillSector would.
  std::optional<QPolygonF> sectorOutline(double centreX, double centreY, double radius, double startAngle,
                                         double endAngle) const;
  void drawPicture(const SpritePlacement& placement);
  // Runs `draw` once per band of surface rows between `top` and `bottom`,
  // clipped to the band (and to the draw area, when `withinDrawArea`); small
  // draws run once, clipped as the painter is.
  void inBands(double top, double bottom, bool withinDrawArea, const std::function<void(const QRect& reach)>& draw);
  // Columns [left, right) and rows [top, bottom), in 64 bits so that no box
  // arithmetic overflows; clipped to the surface.
  void fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const QColor& colour);

  std::vector<std::string> artworkDirectories_;
  bool allowPlaceholders_ = false;
  FrameSink frameSink_;
  QImage surface_;
  std::unique_ptr<QPainter> painter_;
  bool smoothing_ = false;
  std::optional<QRect> drawArea_;
  QRegion drawnAreas_;  // of the frame in progress
  std::vector<std::unique_ptr<LoadedImage>> images_;
  // The sector outlines worked out last: a sector that stays where it was is
  // drawn again without working its rim out again.
  mutable std::vector<RememberedOutline> outlines_;
  mutable std::size_t nextOutline_ = 0;
  std::array<std::unique_ptr<TextRendererState>, kTextRendererCount> renderers_;
};

// The artwork directories the programs search: assets/ beside the executable
// (a build tree), then the installed data directory relative to it.
std::vector<std::string> DefaultArtworkDirectories();

}  // namespace mfi
