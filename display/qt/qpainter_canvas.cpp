#include "display/qt/qpainter_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLineF>
#include <QPen>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "display/artwork_catalogue.h"
#include "display/conversions.h"
#include "display/frame_error.h"
#include "display/sprite_placement.h"
#include "display/qt/artwork_loader.h"
#include "display/qt/laid_out_texts.h"
#include "display/qt/picture_coverage.h"
#include "display/qt/polygon_trim.h"
#include "display/qt/row_bands.h"

namespace mfi {

struct QPainterCanvas::LoadedImage {
  ArtworkImage artwork;  // what sprites point at
  QImage pixels;
  QRegion opaque;  // blocks of the picture whose every pixel is opaque
  QRect visible;   // the pixels that are not fully transparent; elsewhere drawing changes nothing
  // For each band of rows from its top, the columns that hold its pixels
  // that are not fully transparent: drawn unrotated and unscaled, only these.
  std::vector<std::vector<ColumnSpan>> visibleSpans;
  // Drawn rotated or scaled, only these parts, each on its own.
  std::vector<QRect> resampledParts;
  QPolygonF visibleOutline;  // holds the visible pixels and the neighbours resampling spreads them to
};

struct QPainterCanvas::TextRendererState {
  std::optional<QFont> font;  // none before SetFont: the renderer draws nothing
  QColor colour = Qt::white;
  LaidOutTexts texts;
  int ascent = 0;
  int lineHeight = 0;
  int widestCharacter = 0;
};

struct QPainterCanvas::RememberedOutline {
  std::array<double, 5> workedOutFrom;  // centre x and y, radius, start and end angle
  QPolygonF outline;
};

struct QPainterCanvas::SpritePlacement {
  const LoadedImage* image = nullptr;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool transformed = false;
  QTransform transform;  // picture to surface, when transformed
  QRectF bounds;         // of the transformed picture
  QRect area;            // surface pixels it can change; empty when it misses the surface
};

namespace {

constexpr QImage::Format kSurfaceFormat = QImage::Format_ARGB32_Premultiplied;
constexpr double kScreenDotsPerInch = 96;
constexpr double kPointsPerInch = 72;
constexpr double kMaxSectorRadius = 1000;
// As many sector outlines as the flight page draws are remembered, for this
// frame and the last, which a changed sector is compared with.
constexpr std::size_t kRememberedOutlines = 4;
// The raster engine holds device coordinates in 26.6 fixed point (about
// +-2^25); a visible sprite stretched beyond this reach is refused instead.
constexpr double kRasterReach = 1 << 24;
// Pixels beyond a shape's outline that its drawing may still touch: edge
// pixels of resampled pictures and polygons, and glyphs whose rendering
// reaches past their font metrics.
constexpr int kShapeMargin = 2;
constexpr int kTextMargin = 3;
// A transparent gap narrower than this many columns in a band of a picture
// is drawn through rather than skipped: each part drawn apart is a draw call
// of its own, with a cost of its own.
constexpr int kNarrowestSkippedGap = 32;
// A run of opaque columns narrower than this is blended with the pixels
// around it: copied apart, it would cost a draw call more than it saves.
constexpr int kNarrowestCopiedRun = 128;
// A resampled picture is drawn in separate parts only where each part added
// leaves out at least this many of its pixels: about what a draw call costs.
constexpr int kLeastPartSaving = 1024;

const QRect kSurfaceRect(0, 0, kSurfaceWidth, kSurfaceHeight);

std::size_t rendererIndex(TextRenderer renderer) { return static_cast<std::size_t>(renderer) - 1; }

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void requireFinite(double value) {
  if (!std::isfinite(value)) throw FrameError("Invalid floating point operation");
}

// A coordinate that the rasteriser turns into whole pixels must fit 32 bits.
void requireScreenCoordinate(double value) { static_cast<void>(CheckedInt32(RoundHalfAway(value))); }

// The first pixel column (or row) whose centre lies at or after `edge`.
std::int64_t pixelEdge(double edge) { return CheckedInt32(std::ceil(edge - 0.5)); }

bool outsideSurface(double left, double top, double right, double bottom) {
  return right <= 0 || bottom <= 0 || left >= kSurfaceWidth || top >= kSurfaceHeight;
}

// Columns [left, right) and rows [top, bottom) of the surface.
QRect surfacePixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, kSurfaceWidth);
  bottom = std::min<std::int64_t>(bottom, kSurfaceHeight);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

// The surface pixels that an outline with these finite bounds can touch.
QRect outlinePixels(const QRectF& bounds, int margin) {
  const auto clamped = [](double edge) {
    return static_cast<std::int64_t>(std::clamp(edge, -1.0, double{kSurfaceWidth + 1}));
  };
  return surfacePixels(clamped(std::floor(bounds.left())) - margin, clamped(std::floor(bounds.top())) - margin,
                       clamped(std::ceil(bounds.right())) + margin, clamped(std::ceil(bounds.bottom())) + margin);
}

}  // namespace

QPainterCanvas::QPainterCanvas(std::vector<std::string> artworkDirectories)
    : artworkDirectories_(std::move(artworkDirectories)), painter_(std::make_unique<QPainter>()) {
  for (auto& renderer : renderers_) renderer = std::make_unique<TextRendererState>();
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

void QPainterCanvas::LoadArtwork() {
  images_.clear();
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    if (!entry.drawn) continue;
    QImage pixels = readArtworkPicture(entry, artworkDirectories_);
    if (pixels.isNull()) {
      if (!allowPlaceholders_) throw std::runtime_error("Error creating texture " + std::string(entry.name));
      pixels = placeholderPicture(entry);
    }
    QRegion opaque = OpaqueBlocks(pixels);
    const QRect visible = VisiblePixels(pixels);
    std::vector<std::vector<ColumnSpan>> spans =
        VisibleSpansByBand(pixels, kBandRows, kNarrowestSkippedGap, kNarrowestCopiedRun);
    std::vector<QRect> parts = ResampledParts(pixels, kLeastPartSaving);
    QPolygonF outline = VisibleOutline(pixels, visible);
    images_.push_back(std::make_unique<LoadedImage>(
        LoadedImage{ArtworkImage{std::string(entry.name), entry.width, entry.height}, std::move(pixels),
                    std::move(opaque), visible, std::move(spans), std::move(parts), std::move(outline)}));
  }
}

const ArtworkImage* QPainterCanvas::FindImage(std::string_view name) const {
  for (const auto& image : images_) {
    if (image->artwork.Name == name) return &image->artwork;
  }
  return nullptr;
}

const QPainterCanvas::LoadedImage& QPainterCanvas::loadedOf(const ArtworkImage& image) const {
  for (const auto& loaded : images_) {
    if (&loaded->artwork == &image) return *loaded;
  }
  throw std::invalid_argument("The picture " + image.Name + " was not loaded by this canvas");
}

void QPainterCanvas::ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (surface_.isNull()) return;
  const QColor colour(r, g, b, a);
  if (painting()) {
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->fillRect(surface_.rect(), colour);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  // A frame sink that kept the last frame shares its pixels: start a new
  // surface rather than copy pixels that are about to be overwritten. When
  // that fails the old surface stays and the next frame tries again.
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
  for (auto& renderer : renderers_) renderer->texts.endFrame();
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
  const QRegion drawn = drawArea_ ? drawnAreas_ : QRegion(kSurfaceRect);
  drawArea_.reset();
  drawnAreas_ = QRegion();
  if (frameSink_) frameSink_(surface_, drawn);
}

void QPainterCanvas::setDrawArea(const QRect& area) {
  if (!painting()) return;
  // Rectangles only: the raster engine's fast paths take a clip region
  // that is not a rectangle for its bounding rectangle.
  drawArea_ = area & kSurfaceRect;
  drawnAreas_ += *drawArea_;
  painter_->setClipRect(*drawArea_);
}

QPainterCanvas::SpritePlacement QPainterCanvas::placeSprite(const Sprite& sprite) const {
  const SpriteOrigin origin = PlaceSprite(sprite);
  SpritePlacement placement;
  placement.image = &loadedOf(*sprite.Image);
  placement.x = origin.x;
  placement.y = origin.y;
  const double width = placement.image->pixels.width();
  const double height = placement.image->pixels.height();
  const double scaleX = sprite.ScaleX == 0 ? 1 : double{sprite.ScaleX};
  const double scaleY = sprite.ScaleY == 0 ? 1 : double{sprite.ScaleY};
  if (sprite.Angle == 0 && scaleX == 1 && scaleY == 1) {
    if (outsideSurface(origin.x, origin.y, origin.x + width, origin.y + height)) return placement;
    const QRect& visible = placement.image->visible;
    if (visible.isEmpty()) return placement;
    placement.area = surfacePixels(std::int64_t{origin.x} + visible.left(), std::int64_t{origin.y} + visible.top(),
                                   std::int64_t{origin.x} + visible.right() + 1,
                                   std::int64_t{origin.y} + visible.bottom() + 1);
    return placement;
  }
  placement.transformed = true;
  for (const double value : {double{sprite.Angle}, scaleX, scaleY, double{sprite.PivotX}, double{sprite.PivotY}}) {
    requireFinite(value);
  }
  const double pivotX = width * sprite.PivotX;
  const double pivotY = height * sprite.PivotY;
  placement.transform.translate(origin.x + pivotX, origin.y + pivotY);
  placement.transform.rotate(sprite.Angle);
  placement.transform.scale(scaleX, scaleY);
  placement.transform.translate(-pivotX, -pivotY);
  placement.bounds = placement.transform.mapRect(QRectF(0, 0, width, height));
  const QRectF& bounds = placement.bounds;
  for (const double edge : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) requireFinite(edge);
  if (outsideSurface(bounds.left(), bounds.top(), bounds.right(), bounds.bottom())) return placement;
  for (const double edge : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) {
    if (std::fabs(edge) > kRasterReach) throw FrameError("Range check error");
  }
  const QPolygonF& outline = placement.image->visibleOutline;
  if (!outline.isEmpty()) placement.area = outlinePixels(placement.transform.map(outline).boundingRect(), kShapeMargin);
  return placement;
}

QPainterCanvas::SpriteFootprint QPainterCanvas::spriteFootprint(const Sprite& sprite) const {
  if (sprite.Image == nullptr) return {};
  const SpritePlacement placement = placeSprite(sprite);
  SpriteFootprint footprint{placement.area, {}, placement.transformed};
  if (!placement.transformed && !placement.area.isEmpty()) {
    footprint.opaque = placement.image->opaque.translated(placement.x, placement.y) & placement.area;
  }
  return footprint;
}

void QPainterCanvas::DrawSprite(const Sprite& sprite) {
  if (!painting() || sprite.Image == nullptr) return;
  const SpritePlacement placement = placeSprite(sprite);
  if (placement.area.isEmpty()) return;
  drawPicture(placement);
}

void QPainterCanvas::drawPicture(const SpritePlacement& placement) {
  const QImage& pixels = placement.image->pixels;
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
      for (const ColumnSpan& span : placement.image->visibleSpans[static_cast<std::size_t>(band)]) {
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
  painter_->setTransform(placement.transform);
  for (const QRect& part : placement.image->resampledParts) {
    const QRectF source(part);
    const QRectF drawn = placement.transform.mapRect(source);
    inBands(drawn.top(), drawn.bottom(), false, [&](const QRect&) { painter_->drawImage(source, pixels, source); });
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
  TextRendererState& state = *renderers_.at(rendererIndex(renderer));
  QFont font(fromUtf8(face));
  font.setPixelSize(std::max(1, CheckedInt32(RoundHalfEven(points * kScreenDotsPerInch / kPointsPerInch))));
  font.setWeight(style == FontStyle::Bold ? QFont::Bold : QFont::Normal);
  font.setUnderline(style == FontStyle::Underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  state.font = font;
  state.texts.setFont(font);
  const QFontMetrics metrics(font);
  state.ascent = metrics.ascent();
  state.lineHeight = metrics.height();
  state.widestCharacter = metrics.maxWidth();
  state.colour = Qt::white;
}

void QPainterCanvas::SetTextColour(TextRenderer renderer, Colour colour) {
  renderers_.at(rendererIndex(renderer))->colour = QColor::fromRgba(colour);
}

QRect QPainterCanvas::textArea(TextRenderer renderer, int x, int y, std::string_view text) const {
  // Laying the text out only fills the renderer's store, which its drawing takes up.
  TextRendererState& state = *renderers_.at(rendererIndex(renderer));
  if (!state.font) return {};
  // A character takes at least one byte of UTF-8, so this bounds the line's
  // width; a line that cannot reach the surface is not laid out at all.
  const std::int64_t reach = static_cast<std::int64_t>(text.size()) * state.widestCharacter + state.lineHeight;
  if (x >= kSurfaceWidth || y >= kSurfaceHeight || x + reach <= 0 || std::int64_t{y} + state.lineHeight <= 0) return {};
  // The ink of the glyphs, and the line's cell (which holds the underline).
  const LaidOutText& line = state.texts.laidOut(text);
  std::int64_t left = 0, top = 0, right = CheckedInt32(std::ceil(line.advance)), bottom = state.lineHeight;
  if (!line.ink.isNull()) {
    left = std::min<std::int64_t>(left, CheckedInt32(std::floor(line.ink.left())));
    top = std::min<std::int64_t>(top, CheckedInt32(std::floor(line.ink.top())));
    right = std::max<std::int64_t>(right, CheckedInt32(std::ceil(line.ink.right())));
    bottom = std::max<std::int64_t>(bottom, CheckedInt32(std::ceil(line.ink.bottom())));
  }
  return surfacePixels(x + left - kTextMargin, y + top - kTextMargin, x + right + kTextMargin,
                       y + bottom + kTextMargin);
}

void QPainterCanvas::DrawText(TextRenderer renderer, int x, int y, std::string_view text) {
  TextRendererState& state = *renderers_.at(rendererIndex(renderer));
  if (!painting() || !state.font) return;
  const std::int64_t reach = static_cast<std::int64_t>(text.size()) * state.widestCharacter + state.lineHeight;
  if (x >= kSurfaceWidth || y >= kSurfaceHeight || x + reach <= 0 || std::int64_t{y} + state.lineHeight <= 0) return;
  painter_->setPen(state.colour);
  // A laid-out text draws the same glyphs from the line's top left corner as
  // drawText does from its baseline; an underline is then drawn as drawText
  // draws it, a line of the pen's colour.
  const LaidOutText& line = state.texts.laidOut(text);
  const QPointF topLeft(x, y);
  for (const QGlyphRun& run : line.glyphs) painter_->drawGlyphRun(topLeft, run);
  const std::optional<Underline>& underline = state.texts.underline();
  if (!underline) return;
  QPen pen(state.colour);
  pen.setWidthF(underline->thickness);
  pen.setCapStyle(Qt::FlatCap);
  painter_->setPen(pen);
  const qreal row = y + state.ascent + underline->offset;
  painter_->drawLine(QLineF(x, row, std::floor(x + line.advance), row));
}

void QPainterCanvas::fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                                const QColor& colour) {
  const QRect pixels = surfacePixels(left, top, right, bottom);
  if (!pixels.isEmpty()) painter_->fillRect(pixels, colour);
}

QRect QPainterCanvas::boxArea(int x1, int y1, int x2, int y2, int filled, int thickness) const {
  if (x2 < x1 || y2 < y1 || (filled != 1 && thickness == 0)) return {};
  const std::int64_t grow = std::max(thickness, 0);
  return surfacePixels(x1 - grow, y1 - grow, std::int64_t{x2} + 1 + grow, std::int64_t{y2} + 1 + grow);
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

QRect QPainterCanvas::rectArea(double x, double y, double width, double height) const {
  const std::int64_t columnA = pixelEdge(x);
  const std::int64_t columnB = pixelEdge(x + width);
  const std::int64_t rowA = pixelEdge(y);
  const std::int64_t rowB = pixelEdge(y + height);
  return surfacePixels(std::min(columnA, columnB), std::min(rowA, rowB), std::max(columnA, columnB),
                       std::max(rowA, rowB));
}

void QPainterCanvas::FillRect(Colour colour, double x, double y, double width, double height) {
  if (!painting()) return;
  const QRect pixels = rectArea(x, y, width, height);
  if (!pixels.isEmpty()) painter_->fillRect(pixels, QColor::fromRgba(colour));
}

std::optional<QPolygonF> QPainterCanvas::sectorOutline(double centreX, double centreY, double radius,
                                                       double startAngle, double endAngle) const {
  if (std::isnan(radius)) throw FrameError("Invalid floating point operation");
  if (radius < 0) return std::nullopt;
  const double limited = std::min(radius, kMaxSectorRadius);
  const std::int32_t segments = std::max(1, CheckedInt32(RoundHalfEven(limited)));
  requireScreenCoordinate(centreX);
  requireScreenCoordinate(centreY);
  if (outsideSurface(centreX - limited, centreY - limited, centreX + limited, centreY + limited)) return std::nullopt;
  const std::array<double, 5> workedOutFrom{centreX, centreY, limited, startAngle, endAngle};
  for (const RememberedOutline& remembered : outlines_) {
    if (remembered.workedOutFrom == workedOutFrom) return remembered.outline;
  }
  QPolygonF polygon;
  polygon.reserve(segments + 2);
  polygon << QPointF(centreX, centreY);
  for (std::int32_t k = 0; k <= segments; ++k) {
    // The last rim point lies at the end angle itself, as the first lies at
    // the start angle, not where rounding the sum would put it: a sector
    // whose start alone moves keeps its edge at the end angle exactly.
    const double angle =
        qDegreesToRadians(k == segments ? endAngle : startAngle + k * (endAngle - startAngle) / segments);
    const QPointF rim(centreX + limited * std::cos(angle), centreY + limited * std::sin(angle));
    requireFinite(rim.x());
    requireFinite(rim.y());
    polygon << rim;
  }
  if (outlines_.size() < kRememberedOutlines) {
    outlines_.push_back({workedOutFrom, polygon});
  } else {
    outlines_[nextOutline_] = {workedOutFrom, polygon};
    nextOutline_ = (nextOutline_ + 1) % kRememberedOutlines;
  }
  return polygon;
}

QRect QPainterCanvas::sectorArea(double centreX, double centreY, double radius, double startAngle,
                                 double endAngle) const {
  const std::optional<QPolygonF> outline = sectorOutline(centreX, centreY, radius, startAngle, endAngle);
  return outline ? outlinePixels(outline->boundingRect(), kShapeMargin) : QRect();
}

QRect QPainterCanvas::sectorsDiffer(const SectorShape& a, const SectorShape& b, const QRegion& within) const {
  const QRect whole = within.boundingRect() & kSurfaceRect;
  if (whole.isEmpty()) return {};
  if (a.centreX != b.centreX || a.centreY != b.centreY || a.radius != b.radius) return whole;
  const bool startMoved = a.startAngle != b.startAngle;
  if (startMoved == (a.endAngle != b.endAngle)) return whole;
  const double fixed = startMoved ? a.endAngle : a.startAngle;
  const double movedFrom = startMoved ? a.startAngle : a.endAngle;
  const double movedTo = startMoved ? b.startAngle : b.endAngle;
  for (const double value : {a.centreX, a.centreY, a.radius, fixed, movedFrom, movedTo}) {
    if (!std::isfinite(value)) return whole;
  }
  const double radius = std::min(a.radius, kMaxSectorRadius);
  const double widest = std::max(std::fabs(fixed - movedFrom), std::fabs(fixed - movedTo));
  if (radius < 1 || widest >= 360 || std::fabs(movedTo - movedFrom) >= 180) return whole;
  // Both outlines share the centre and the edge at the fixed angle; their
  // rims' chords lie between `chordDistance` and the radius from the centre.
  // So a pixel whose centre lies closer than every chord is filled by each
  // when its direction lies between that sector's angles: the two differ
  // there only in the wedge the moved edge swept. Pixels near the rim may
  // differ anywhere along it; `within` must keep clear of them.
  const QPointF centre(a.centreX, a.centreY);
  const double segments = std::max(1.0, RoundHalfEven(radius));
  const double chordDistance = radius * std::cos(qDegreesToRadians(widest / segments / 2));
  constexpr double kRounding = 0.05;  // far more than the raster engine's fixed point moves a vertex
  for (const QRect& part : within) {
    const QRectF centres(part.left() + 0.5, part.top() + 0.5, part.width() - 1.0, part.height() - 1.0);
    const double nearX = std::clamp(centre.x(), centres.left(), centres.right());
    const double nearY = std::clamp(centre.y(), centres.top(), centres.bottom());
    const double nearest = QLineF(centre, QPointF(nearX, nearY)).length();
    double farthest = 0;
    for (const QPointF corner : {centres.topLeft(), centres.topRight(), centres.bottomLeft(), centres.bottomRight()}) {
      farthest = std::max(farthest, QLineF(centre, corner).length());
    }
    if (farthest >= chordDistance - kRounding && nearest <= radius + kRounding) return whole;
  }
  // The swept wedge, reaching past every pixel of `within`.
  const QRectF extent(whole);  // to the far edges of its last column and row
  double reach = 0;
  for (const QPointF corner : {extent.topLeft(), extent.topRight(), extent.bottomLeft(), extent.bottomRight()}) {
    reach = std::max(reach, QLineF(centre, corner).length());
  }
  const double low = std::min(movedFrom, movedTo);
  const double high = std::max(movedFrom, movedTo);
  const int steps = static_cast<int>(std::ceil((high - low) / 10)) + 1;
  const double beyond = (reach + 1) / std::cos(qDegreesToRadians((high - low) / steps / 2));
  QPolygonF wedge{centre};
  for (int step = 0; step <= steps; ++step) {
    const double angle = qDegreesToRadians(low + (high - low) * step / steps);
    wedge << centre + beyond * QPointF(std::cos(angle), std::sin(angle));
  }
  const QRectF swept = ClippedToRect(wedge, QRectF(whole).adjusted(-1, -1, 1, 1)).boundingRect();
  if (swept.isNull()) return {};
  return QRect(QPoint(static_cast<int>(std::floor(swept.left())) - kShapeMargin,
                      static_cast<int>(std::floor(swept.top())) - kShapeMargin),
               QPoint(static_cast<int>(std::ceil(swept.right())) + kShapeMargin,
                      static_cast<int>(std::ceil(swept.bottom())) + kShapeMargin)) &
         whole;
}

void QPainterCanvas::FillSector(Colour colour, int /*closed: a filled sector is always closed*/, double centreX,
                                double centreY, double radius, double startAngle, double endAngle) {
  if (!painting()) return;
  const std::optional<QPolygonF> outline = sectorOutline(centreX, centreY, radius, startAngle, endAngle);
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
