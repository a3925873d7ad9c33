#include "display/qt/qpainter_canvas.h"

#include <QGlyphRun>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "display/frame_error.h"
#include "display/qt/polygon_trim.h"
#include "display/qt/row_bands.h"

namespace mfi {

namespace {

constexpr QImage::Format kSurfaceFormat = QImage::Format_ARGB32_Premultiplied;

const QRect kSurfaceRect(0, 0, kSurfaceWidth, kSurfaceHeight);

std::size_t rendererIndex(TextRenderer renderer) { return static_cast<std::size_t>(renderer) - 1; }

}  // namespace

QPainterCanvas::QPainterCanvas(std::vector<std::string> artworkDirectories)
    : geometry_(std::move(artworkDirectories)), painter_(std::make_unique<QPainter>()) {
  textColours_.fill(Qt::white);
}

QPainterCanvas::~QPainterCanvas() {
  if (painting()) painter_->end();
}

bool QPainterCanvas::painting() const { return painter_->isActive(); }

QImage QPainterCanvas::newSurface() const { return QImage(kSurfaceWidth, kSurfaceHeight, kSurfaceFormat); }

void QPainterCanvas::OpenSurface() {
  surface_ = newSurface();
  if (surface_.isNull()) throw std::runtime_error("Error creating the drawing surface");
  surface_.fill(Qt::white);
}

void QPainterCanvas::LoadArtwork() { geometry_.loadArtwork(); }

const ArtworkImage* QPainterCanvas::FindImage(std::string_view name) const { return geometry_.findImage(name); }

void QPainterCanvas::ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (surface_.isNull()) return;
  const QColor colour(r, g, b, a);
  if (painting()) {
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->fillRect(surface_.rect(), colour);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  // A finished frame that was kept shares its pixels: start a new surface
  // rather than copy pixels that are about to be overwritten. When that
  // fails the old surface stays and the next frame tries again.
  if (!surface_.isDetached()) {
    QImage fresh = newSurface();
    if (fresh.isNull()) throw FrameError("Out of memory");
    surface_ = std::move(fresh);
  }
  surface_.fill(colour);
}

void QPainterCanvas::BeginFrame() {
  if (surface_.isNull()) return;
  if (painting()) painter_->end();  // the previous frame was broken off by an error
  geometry_.startFrame();
  drawArea_.reset();
  drawnAreas_ = QRegion();
  painter_->begin(&surface_);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

void QPainterCanvas::SetSmoothing(bool on) {
  smoothing_ = on;
  if (painting()) painter_->setRenderHint(QPainter::SmoothPixmapTransform, on);
}

void QPainterCanvas::EndFrame() {
  if (!painting()) return;
  painter_->end();
  drawnSinceTaken_ += drawArea_ ? drawnAreas_ : QRegion(kSurfaceRect);
  drawArea_.reset();
  drawnAreas_ = QRegion();
}

QRegion QPainterCanvas::takeDrawnArea() { return std::exchange(drawnSinceTaken_, QRegion()); }

void QPainterCanvas::setDrawArea(const QRect& area) {
  if (!painting()) return;
  // Rectangles only: the raster engine's fast paths take a clip region
  // that is not a rectangle for its bounding rectangle.
  drawArea_ = area & kSurfaceRect;
  drawnAreas_ += *drawArea_;
  painter_->setClipRect(*drawArea_);
}

void QPainterCanvas::DrawSprite(const Sprite& sprite) {
  if (!painting() || sprite.Image == nullptr) return;
  const SpritePlacement placement = geometry_.placeSprite(sprite);
  if (placement.area.isEmpty()) return;
  drawPicture(placement);
}

void QPainterCanvas::drawPicture(const SpritePlacement& placement) {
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

void QPainterCanvas::inBands(double top, double bottom, bool withinDrawArea,
                             const std::function<void(const QRect& reach)>& draw) {
  const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
  const int endRow = std::min(kSurfaceHeight, static_cast<int>(std::ceil(bottom)));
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

void QPainterCanvas::SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) {
  geometry_.setFont(renderer, face, points, style);
  textColours_.at(rendererIndex(renderer)) = Qt::white;
}

void QPainterCanvas::SetTextColour(TextRenderer renderer, Colour colour) {
  textColours_.at(rendererIndex(renderer)) = QColor::fromRgba(colour);
}

void QPainterCanvas::DrawText(TextRenderer renderer, int x, int y, std::string_view text) {
  if (!painting() || !geometry_.lineCanReachSurface(renderer, x, y, text)) return;
  TextStyle& state = geometry_.textStyle(renderer);
  const QColor& colour = textColours_.at(rendererIndex(renderer));
  painter_->setPen(colour);
  // A laid-out text draws the same glyphs from the line's top left corner as
  // drawText does from its baseline; an underline is then drawn as drawText
  // draws it, a line of the pen's colour.
  const LaidOutText& line = state.texts.laidOut(text);
  const QPointF topLeft(x, y);
  for (const QGlyphRun& run : line.glyphs) painter_->drawGlyphRun(topLeft, run);
  const std::optional<Underline>& underline = state.texts.underline();
  if (!underline) return;
  QPen pen(colour);
  pen.setWidthF(underline->thickness);
  pen.setCapStyle(Qt::FlatCap);
  painter_->setPen(pen);
  const qreal row = y + state.ascent + underline->offset;
  painter_->drawLine(QLineF(x, row, std::floor(x + line.advance), row));
}

void QPainterCanvas::fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                                const QColor& colour) {
  const QRect pixels = SurfacePixels(left, top, right, bottom);
  if (!pixels.isEmpty()) painter_->fillRect(pixels, colour);
}

void QPainterCanvas::DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r,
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

void QPainterCanvas::FillRect(Colour colour, double x, double y, double width, double height) {
  if (!painting()) return;
  const QRect pixels = geometry_.rectArea(x, y, width, height);
  if (!pixels.isEmpty()) painter_->fillRect(pixels, QColor::fromRgba(colour));
}

void QPainterCanvas::FillSector(Colour colour, int /*closed: a filled sector is always closed*/, double centreX,
                                double centreY, double radius, double startAngle, double endAngle) {
  if (!painting()) return;
  const std::optional<QPolygonF> outline = geometry_.sectorOutline({centreX, centreY, radius, startAngle, endAngle});
  if (!outline) return;
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(QColor::fromRgba(colour));
  // Only the edges near the band being drawn are scan-converted (a sector's
  // rim mostly lies far beyond it); filled without antialiasing, as this
  // canvas fills, the pixels are the same. Trimmed to the draw area first,
  // what is left is quickly trimmed to each band.
  const QPolygonF nearArea = TrimmedToClip(*outline, drawArea_.value_or(kSurfaceRect));
  if (nearArea.isEmpty()) return;
  const QRectF bounds = outline->boundingRect();
  inBands(bounds.top(), bounds.bottom(), true, [&](const QRect& reach) {
    const QPolygonF trimmed = TrimmedToClip(nearArea, reach);
    if (!trimmed.isEmpty()) painter_->drawPolygon(trimmed, Qt::WindingFill);
  });
}

}  // namespace mfi
