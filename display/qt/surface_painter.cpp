#include "display/qt/surface_painter.h"

#include <QGlyphRun>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "display/frame_error.h"
#include "display/qt/polygon_trim.h"
#include "display/qt/row_bands.h"
#include "display/qt/surface_pixels.h"

namespace mfi {
namespace {

constexpr QImage::Format kSurfaceFormat = QImage::Format_ARGB32_Premultiplied;

const QRect kSurfaceRect(0, 0, kSurfaceWidth, kSurfaceHeight);

}  // namespace

SurfacePainter::SurfacePainter() : painter_(std::make_unique<QPainter>()) {}

SurfacePainter::~SurfacePainter() {
  if (painting()) painter_->end();
}

bool SurfacePainter::painting() const { return painter_->isActive(); }

QImage SurfacePainter::newSurface() const { return QImage(kSurfaceWidth, kSurfaceHeight, kSurfaceFormat); }

void SurfacePainter::openSurface() {
  surface_ = newSurface();
  if (surface_.isNull()) throw std::runtime_error("Error creating the drawing surface");
  surface_.fill(Qt::white);
}

void SurfacePainter::fillSurface(Colour colour) {
  if (surface_.isNull()) return;
  if (painting()) painter_->end();
  // A finished picture that was kept shares its pixels: start a new surface
  // rather than copy pixels that are about to be overwritten. When that
  // fails the old surface stays and the next frame tries again.
  if (!surface_.isDetached()) {
    QImage fresh = newSurface();
    if (fresh.isNull()) throw FrameError("Out of memory");
    surface_ = std::move(fresh);
  }
  surface_.fill(QColor::fromRgba(colour));
}

void SurfacePainter::begin(bool smoothing) {
  if (surface_.isNull()) return;
  if (painting()) painter_->end();
  drawArea_.reset();
  painter_->begin(&surface_);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

void SurfacePainter::end() {
  if (painting()) painter_->end();
  drawArea_.reset();
}

void SurfacePainter::setSmoothing(bool on) {
  if (painting()) painter_->setRenderHint(QPainter::SmoothPixmapTransform, on);
}

void SurfacePainter::setDrawArea(const QRect& area) {
  if (!painting()) return;
  // Rectangles only: the raster engine's fast paths take a clip region
  // that is not a rectangle for its bounding rectangle.
  drawArea_ = area & kSurfaceRect;
  painter_->setClipRect(*drawArea_);
}

void SurfacePainter::clear(Colour colour) {
  if (!painting()) return;
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->fillRect(surface_.rect(), QColor::fromRgba(colour));
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void SurfacePainter::drawSprite(const SpritePlacement& placement) {
  if (!painting() || placement.area.isEmpty()) return;
  const QImage& pixels = placement.picture->pixels;
  const std::int32_t x = placement.x;
  const std::int32_t y = placement.y;
  if (!placement.transformed) {
    const int firstRow = std::max(0, -y);
    const int endRow = static_cast<int>(std::min<std::int64_t>(pixels.height(), std::int64_t{kSurfaceHeight} - y));
    // Band by band of the picture, the parts that are not transparent: blending
    // a transparent pixel leaves the one below as it was. An opaque pixel
    // blended is the pixel itself, so opaque parts are copied, which is cheaper.
    for (int band = firstRow / kBandRows; band * kBandRows < endRow; ++band) {
      const int top = std::max(firstRow, band * kBandRows);
      const int bottom = std::min(endRow, (band + 1) * kBandRows);
      for (const ColumnSpan& span : placement.picture->visibleSpans[static_cast<std::size_t>(band)]) {
        const QRect part(span.left, top, span.right - span.left, bottom - top);
        if (drawArea_ && !drawArea_->intersects(part.translated(x, y))) continue;
        if (span.opaque) painter_->setCompositionMode(QPainter::CompositionMode_Source);
        painter_->drawImage(QPoint(x + span.left, y + top), pixels, part);
        if (span.opaque) painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
      }
    }
    return;
  }
  // Only the parts that hold visible pixels: the rest would be resampled to
  // nothing at full cost.
  const ResampledPicture& resampled = *placement.resampled;
  painter_->setTransform(placement.resampledToSurface);
  for (const QRect& part : resampled.parts) {
    const QRectF source(part);
    const QRectF drawn = placement.resampledToSurface.mapRect(source);
    inBands(drawn.top(), drawn.bottom(), false,
            [&](const QRect&) { painter_->drawImage(source, resampled.pixels, source); });
  }
  painter_->resetTransform();
}

void SurfacePainter::inBands(double top, double bottom, bool withinDrawArea,
                             const std::function<void(const QRect& reach)>& draw) {
  const int firstRow = static_cast<int>(std::clamp(std::floor(top), 0.0, double{kSurfaceHeight}));
  const int endRow = static_cast<int>(std::clamp(std::ceil(bottom), 0.0, double{kSurfaceHeight}));
  // The whole draw runs as it would without a draw area, and the area's clip comes back after it.
  const bool unclipped = drawArea_ && !withinDrawArea;
  if (unclipped) painter_->setClipping(false);
  InRowBands(*painter_, firstRow, endRow, kSurfaceWidth, withinDrawArea ? drawArea_ : std::nullopt, draw);
  if (unclipped) {
    const QTransform world = painter_->transform();
    painter_->resetTransform();
    painter_->setClipRect(*drawArea_);
    painter_->setTransform(world);
  }
}

void SurfacePainter::drawText(TextStyle& style, Colour colour, int x, int y, std::string_view text) {
  if (!painting() || !style.font) return;
  const QColor pen = QColor::fromRgba(colour);
  painter_->setPen(pen);
  // A laid-out text draws the same glyphs from the line's top left corner as
  // drawText does from its baseline; an underline is then drawn as drawText
  // draws it, a line of the pen's colour.
  const LaidOutText& line = style.texts.laidOut(text);
  const QPointF topLeft(x, y);
  for (const QGlyphRun& run : line.glyphs) painter_->drawGlyphRun(topLeft, run);
  const std::optional<Underline>& underline = style.texts.underline();
  if (!underline) return;
  QPen underlinePen(pen);
  underlinePen.setWidthF(underline->thickness);
  underlinePen.setCapStyle(Qt::FlatCap);
  painter_->setPen(underlinePen);
  const qreal row = y + style.ascent + underline->offset;
  painter_->drawLine(QLineF(x, row, std::floor(x + line.advance), row));
}

void SurfacePainter::fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                                const QColor& colour) {
  const QRect pixels = SurfacePixels(left, top, right, bottom);
  if (!pixels.isEmpty()) painter_->fillRect(pixels, colour);
}

void SurfacePainter::drawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r,
                             std::uint8_t g, std::uint8_t b) {
  if (!painting() || x2 < x1 || y2 < y1) return;
  const QColor colour(r, g, b);
  // Half-open bounds of the box's pixels.
  const std::int64_t left = x1;
  const std::int64_t top = y1;
  const std::int64_t right = std::int64_t{x2} + 1;
  const std::int64_t bottom = std::int64_t{y2} + 1;
  if (filled == 1) fillPixels(left, top, right, bottom, colour);
  if (thickness == 0) return;
  // The frame is the ring between an outer and an inner rectangle: the box
  // grown by a positive thickness, or the box and the box shrunk by a
  // negative one (an inner rectangle that vanishes leaves the box filled).
  const std::int64_t width = std::abs(std::int64_t{thickness});
  const std::int64_t grow = thickness > 0 ? width : 0;
  const std::int64_t shrink = thickness > 0 ? 0 : width;
  const std::int64_t outerLeft = left - grow, outerTop = top - grow, outerRight = right + grow,
                     outerBottom = bottom + grow;
  const std::int64_t innerLeft = left + shrink, innerTop = top + shrink, innerRight = right - shrink,
                     innerBottom = bottom - shrink;
  if (innerLeft >= innerRight || innerTop >= innerBottom) {
    fillPixels(outerLeft, outerTop, outerRight, outerBottom, colour);
    return;
  }
  fillPixels(outerLeft, outerTop, outerRight, innerTop, colour);
  fillPixels(outerLeft, innerBottom, outerRight, outerBottom, colour);
  fillPixels(outerLeft, innerTop, innerLeft, innerBottom, colour);
  fillPixels(innerRight, innerTop, outerRight, innerBottom, colour);
}

void SurfacePainter::fillRect(const QRect& pixels, Colour colour) {
  if (painting() && !pixels.isEmpty()) painter_->fillRect(pixels, QColor::fromRgba(colour));
}

void SurfacePainter::fillSector(const QPolygonF& outline, Colour colour) {
  if (!painting()) return;
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(QColor::fromRgba(colour));
  // Only the edges near the band being drawn are scan-converted (a sector's
  // rim mostly lies far beyond it); filled without antialiasing, as the
  // surface is filled, the pixels are the same. Trimmed to the draw area
  // first, what is left is quickly trimmed to each band.
  const QPolygonF nearArea = TrimmedToClip(outline, drawArea_.value_or(kSurfaceRect));
  if (nearArea.isEmpty()) return;
  const QRectF bounds = outline.boundingRect();
  inBands(bounds.top(), bounds.bottom(), true, [&](const QRect& reach) {
    const QPolygonF trimmed = TrimmedToClip(nearArea, reach);
    if (!trimmed.isEmpty()) painter_->drawPolygon(trimmed, Qt::WindingFill);
  });
}

}  // namespace mfi
