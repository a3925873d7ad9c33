#include "display/qt/qpainter_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "display/artwork_catalogue.h"
#include "display/conversions.h"
#include "display/frame_error.h"
#include "display/sprite_placement.h"
#include "display/qt/artwork_loader.h"
#include "display/qt/row_bands.h"

namespace mfi {

struct QPainterCanvas::LoadedImage {
  ArtworkImage artwork;  // what sprites point at
  QImage pixels;
};

struct QPainterCanvas::TextRendererState {
  std::optional<QFont> font;  // none before SetFont: the renderer draws nothing
  QColor colour = Qt::white;
  int ascent = 0;
  int lineHeight = 0;
  int widestCharacter = 0;
};

namespace {

constexpr QImage::Format kSurfaceFormat = QImage::Format_ARGB32_Premultiplied;
constexpr double kScreenDotsPerInch = 96;
constexpr double kPointsPerInch = 72;
constexpr double kMaxSectorRadius = 1000;
// The raster engine holds device coordinates in 26.6 fixed point (about
// +-2^25); a visible sprite stretched beyond this reach is refused instead.
constexpr double kRasterReach = 1 << 24;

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
    images_.push_back(std::make_unique<LoadedImage>(
        LoadedImage{ArtworkImage{std::string(entry.name), entry.width, entry.height}, std::move(pixels)}));
  }
}

const ArtworkImage* QPainterCanvas::FindImage(std::string_view name) const {
  for (const auto& image : images_) {
    if (image->artwork.Name == name) return &image->artwork;
  }
  return nullptr;
}

const QImage& QPainterCanvas::pixelsOf(const ArtworkImage& image) const {
  for (const auto& loaded : images_) {
    if (&loaded->artwork == &image) return loaded->pixels;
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
  if (frameSink_) frameSink_(surface_);
}

void QPainterCanvas::DrawSprite(const Sprite& sprite) {
  if (!painting() || sprite.Image == nullptr) return;
  const SpriteOrigin origin = PlaceSprite(sprite);
  drawPicture(pixelsOf(*sprite.Image), sprite, origin.x, origin.y);
}

void QPainterCanvas::drawPicture(const QImage& pixels, const Sprite& sprite, std::int32_t x, std::int32_t y) {
  const double width = pixels.width();
  const double height = pixels.height();
  const double scaleX = sprite.ScaleX == 0 ? 1 : double{sprite.ScaleX};
  const double scaleY = sprite.ScaleY == 0 ? 1 : double{sprite.ScaleY};
  if (sprite.Angle == 0 && scaleX == 1 && scaleY == 1) {
    if (outsideSurface(x, y, x + width, y + height)) return;
    const int firstRow = std::max(0, -y);
    const int endRow = static_cast<int>(std::min<std::int64_t>(pixels.height(), std::int64_t{kSurfaceHeight} - y));
    for (int row = firstRow; row < endRow; row += kBandRows) {
      painter_->drawImage(QPoint(x, y + row), pixels, QRect(0, row, pixels.width(), std::min(kBandRows, endRow - row)));
    }
    return;
  }
  for (const double value : {double{sprite.Angle}, scaleX, scaleY, double{sprite.PivotX}, double{sprite.PivotY}}) {
    requireFinite(value);
  }
  const double pivotX = width * sprite.PivotX;
  const double pivotY = height * sprite.PivotY;
  QTransform transform;
  transform.translate(x + pivotX, y + pivotY);
  transform.rotate(sprite.Angle);
  transform.scale(scaleX, scaleY);
  transform.translate(-pivotX, -pivotY);
  const QRectF bounds = transform.mapRect(QRectF(0, 0, width, height));
  for (const double edge : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) requireFinite(edge);
  if (outsideSurface(bounds.left(), bounds.top(), bounds.right(), bounds.bottom())) return;
  for (const double edge : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) {
    if (std::fabs(edge) > kRasterReach) throw FrameError("Range check error");
  }
  painter_->setTransform(transform);
  inBands(bounds.top(), bounds.bottom(), [&] { painter_->drawImage(QPointF(0, 0), pixels); });
  painter_->resetTransform();
}

void QPainterCanvas::inBands(double top, double bottom, const std::function<void()>& draw) {
  const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
  const int endRow = std::min(kSurfaceHeight, static_cast<int>(std::ceil(bottom)));
  InRowBands(*painter_, firstRow, endRow, kSurfaceWidth, draw);
}

void QPainterCanvas::SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) {
  TextRendererState& state = *renderers_.at(rendererIndex(renderer));
  QFont font(fromUtf8(face));
  font.setPixelSize(std::max(1, CheckedInt32(RoundHalfEven(points * kScreenDotsPerInch / kPointsPerInch))));
  font.setWeight(style == FontStyle::Bold ? QFont::Bold : QFont::Normal);
  font.setUnderline(style == FontStyle::Underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetrics metrics(font);
  state.font = font;
  state.ascent = metrics.ascent();
  state.lineHeight = metrics.height();
  state.widestCharacter = metrics.maxWidth();
  state.colour = Qt::white;
}

void QPainterCanvas::SetTextColour(TextRenderer renderer, Colour colour) {
  renderers_.at(rendererIndex(renderer))->colour = QColor::fromRgba(colour);
}

void QPainterCanvas::DrawText(TextRenderer renderer, int x, int y, std::string_view text) {
  const TextRendererState& state = *renderers_.at(rendererIndex(renderer));
  if (!painting() || !state.font) return;
  // A character takes at least one byte of UTF-8, so this bounds the line's
  // width; a line that cannot reach the surface is not laid out at all.
  const std::int64_t reach = static_cast<std::int64_t>(text.size()) * state.widestCharacter + state.lineHeight;
  if (x >= kSurfaceWidth || y >= kSurfaceHeight || x + reach <= 0 || std::int64_t{y} + state.lineHeight <= 0) return;
  painter_->setFont(*state.font);
  painter_->setPen(state.colour);
  painter_->drawText(QPoint(x, y + state.ascent), fromUtf8(text));
}

void QPainterCanvas::fillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                                const QColor& colour) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, kSurfaceWidth);
  bottom = std::min<std::int64_t>(bottom, kSurfaceHeight);
  if (left >= right || top >= bottom) return;
  painter_->fillRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                           static_cast<int>(bottom - top)),
                     colour);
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
  const std::int64_t columnA = pixelEdge(x);
  const std::int64_t columnB = pixelEdge(x + width);
  const std::int64_t rowA = pixelEdge(y);
  const std::int64_t rowB = pixelEdge(y + height);
  fillPixels(std::min(columnA, columnB), std::min(rowA, rowB), std::max(columnA, columnB), std::max(rowA, rowB),
             QColor::fromRgba(colour));
}

void QPainterCanvas::FillSector(Colour colour, int /*closed: a filled sector is always closed*/, double centreX,
                                double centreY, double radius, double startAngle, double endAngle) {
  if (!painting()) return;
  if (std::isnan(radius)) throw FrameError("Invalid floating point operation");
  if (radius < 0) return;
  const double limited = std::min(radius, kMaxSectorRadius);
  const std::int32_t segments = std::max(1, CheckedInt32(RoundHalfEven(limited)));
  requireScreenCoordinate(centreX);
  requireScreenCoordinate(centreY);
  if (outsideSurface(centreX - limited, centreY - limited, centreX + limited, centreY + limited)) return;
  QPolygonF polygon;
  polygon.reserve(segments + 2);
  polygon << QPointF(centreX, centreY);
  for (std::int32_t k = 0; k <= segments; ++k) {
    const double angle = qDegreesToRadians(startAngle + k * (endAngle - startAngle) / segments);
    const QPointF rim(centreX + limited * std::cos(angle), centreY + limited * std::sin(angle));
    requireFinite(rim.x());
    requireFinite(rim.y());
    polygon << rim;
  }
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(QColor::fromRgba(colour));
  const QRectF bounds = polygon.boundingRect();
  inBands(bounds.top(), bounds.bottom(), [&] { painter_->drawPolygon(polygon, Qt::WindingFill); });
}

}  // namespace mfi
