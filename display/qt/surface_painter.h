#pragma once
// QPainter's raster engine on the 1024 x 650 premultiplied ARGB32 surface,
// drawing operations the renderer has placed. It decides nothing about what
// to draw: that is the renderer's.

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "display/drawing_values.h"
#include "display/qt/sprite_geometry.h"
#include "display/qt/text_styles.h"

class QPainter;

namespace mfi {

class SurfacePainter {
 public:
  SurfacePainter();
  virtual ~SurfacePainter();
  SurfacePainter(const SurfacePainter&) = delete;
  SurfacePainter& operator=(const SurfacePainter&) = delete;

  const QImage& surface() const { return surface_; }
  bool hasSurface() const { return !surface_.isNull(); }
  // Creates the surface. Throws std::runtime_error when it cannot be created.
  void openSurface();
  // A surface whose pixels are shared (a copy of a finished picture kept) is
  // replaced by a new one rather than copied; a new surface that cannot be
  // had raises FrameError("Out of memory"). Then fills it.
  void fillSurface(Colour colour);

  bool painting() const;
  void begin(bool smoothing);
  void end();
  void setSmoothing(bool on);
  // Limits what follows, until end, to `area` of the surface. A picture
  // drawn turned or scaled is still drawn whole, exactly as without an area
  // (a clip through it could resample its edge pixels differently): `area`
  // must hold all of its footprint wherever the two meet.
  void setDrawArea(const QRect& area);

  // Each draws only while painting. The benchmarks that attribute a frame's
  // cost to its pictures and shapes reach each drawing through these.
  void clear(Colour colour);
  virtual void drawSprite(const SpritePlacement& placement);
  virtual void drawText(TextStyle& style, Colour colour, int x, int y, std::string_view text);
  virtual void drawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b);
  // `pixels` as RectArea gives them.
  virtual void fillRect(const QRect& pixels, Colour colour);
  virtual void fillSector(const QPolygonF& outline, Colour colour);

 protected:
  // A new, uninitialised surface; a null image when it cannot be allocated.
  virtual QImage newSurface() const;

 private:
  // Runs `draw` once per band of surface rows between `top` and `bottom`,
  // clipped to the band (and to the draw area, when `withinDrawArea`); small
  // draws run once, clipped as the painter is.
  void inBands(double top, double bottom, bool withinDrawArea, const std::function<void(const QRect& reach)>& draw);
  // Columns [left, right) and rows [top, bottom), clipped to the surface.
  void fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const QColor& colour);

  QImage surface_;
  std::unique_ptr<QPainter> painter_;
  std::optional<QRect> drawArea_;
};

}  // namespace mfi
