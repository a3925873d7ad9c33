/*
 * Works out which surface pixels each drawing operation can change, and the shapes and transforms
 * it is drawn with. loadArtwork has to run before sprites are placed, and setFont before a
 * renderer's text has any area. Areas are found in 64-bit or floating arithmetic and then cut to
 * the surface by SurfacePixels, an empty rectangle meaning that nothing is touched. Quarter-turned
 * pictures, laid-out texts and recent sector outlines are kept between calls, so that const
 * queries may fill caches. Values that cannot be drawn raise FrameError.
 */
#include "display/qt/surface_geometry.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPointF>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "display/artwork_catalogue.h"
#include "display/conversions.h"
#include "display/frame_error.h"
#include "display/sprite_placement.h"
#include "display/qt/artwork_loader.h"
#include "display/qt/polygon_trim.h"
#include "display/qt/row_bands.h"

namespace mfi {

// One remembered outline with the exact inputs it came from. The radius kept is the limited one,
// so sectors of radius 1500 and 2000 that agree otherwise share an entry.
struct SurfaceGeometry::RememberedOutline {
  std::array<double, 5> workedOutFrom;  // centre x and y, radius, start and end angle
  QPolygonF outline;
};

namespace {

constexpr double kScreenDotsPerInch = 96;
constexpr double kPointsPerInch = 72;
// Larger radii are cut to this, which also bounds an outline to 1000 segments, or 1002 points.
constexpr double kMaxSectorRadius = 1000;
// As many sector outlines as the flight page draws are remembered, for this
// frame and the last.
constexpr std::size_t kRememberedOutlines = 4;
// The raster engine holds device coordinates in 26.6 fixed point (about
// +-2^25); a visible sprite stretched beyond this reach is refused instead.
constexpr double kRasterReach = 1 << 24;
// Pixels beyond a shape's outline that its drawing may still touch: edge
// pixels of resampled pictures and polygons, and glyphs whose rendering
// reaches past their font metrics.
constexpr int kShapeMargin = 2;
constexpr int kTextMargin = 3;

const QRect kSurfaceRect(0, 0, kSurfaceWidth, kSurfaceHeight);

// Slots count from zero and the enumerators from one. A value of zero would wrap to a huge index,
// which the checked access in textStyle rejects.
std::size_t rendererIndex(TextRenderer renderer) { return static_cast<std::size_t>(renderer) - 1; }

void requireFinite(double value) {
  if (!std::isfinite(value)) throw FrameError("Invalid floating point operation");
}

// A coordinate that the rasteriser turns into whole pixels must fit 32 bits.
void requireScreenCoordinate(double value) { static_cast<void>(CheckedInt32(RoundHalfAway(value))); }

// The first pixel column (or row) whose centre lies at or after `edge`.
std::int64_t pixelEdge(double edge) { return CheckedInt32(std::ceil(edge - 0.5)); }

// Edges that merely touch the surface count as outside, since they cover no pixel. A NaN edge
// fails every comparison and so counts as inside; placeSprite therefore checks its bounds for
// finite values first.
bool outsideSurface(double left, double top, double right, double bottom) {
  return right <= 0 || bottom <= 0 || left >= kSurfaceWidth || top >= kSurfaceHeight;
}

// The surface pixels that an outline with these finite bounds can touch.
QRect outlinePixels(const QRectF& bounds, int margin) {
  // Clamping comes before the cast because converting a double beyond the integer's range is
  // undefined. The limits lie just off the surface, so with the margin added a far-off outline may
  // still claim an edge column or row, but no pixel it touches is lost.
  const auto clamped = [](double edge) {
    return static_cast<std::int64_t>(std::clamp(edge, -1.0, double{kSurfaceWidth + 1}));
  };
  // Edges round outwards before the margin is added: bounds from 10.3 to 20.2 with a margin of 2
  // give edges 8 and 23, which are columns 8 to 22.
  return SurfacePixels(clamped(std::floor(bounds.left())) - margin, clamped(std::floor(bounds.top())) - margin,
                       clamped(std::ceil(bounds.right())) + margin, clamped(std::ceil(bounds.bottom())) + margin);
}

}  // namespace

// Takes half-open edges and cuts them to the surface. They are 64-bit so that callers can add
// offsets to 32-bit positions without overflow; once cut, they fit an int. Edges -5 and 10 become
// left 0 and width 10.
QRect SurfacePixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, kSurfaceWidth);
  bottom = std::min<std::int64_t>(bottom, kSurfaceHeight);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

SurfaceGeometry::SurfaceGeometry(std::vector<std::string> artworkDirectories)
    : artworkDirectories_(std::move(artworkDirectories)) {
  // Every slot is filled here, so textStyle can dereference it without a null test. The font
  // inside stays unset until setFont.
  for (auto& style : styles_) style = std::make_unique<TextStyle>();
}

// Defined here because destroying the remembered outlines needs their complete type, which only
// this file has.
SurfaceGeometry::~SurfaceGeometry() = default;

void SurfaceGeometry::loadArtwork() {
  // The copies are keyed by the addresses of the pictures about to be freed. Left in place, one
  // could be found again for a new picture allocated at an old address.
  quarterTurned_.clear();
  pictures_.clear();
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    // Entries that are not drawn never enter the list, so findImage returns null for them.
    if (!entry.drawn) continue;
    QImage pixels = readArtworkPicture(entry, artworkDirectories_);
    if (pixels.isNull()) {
      if (!allowPlaceholders_) throw std::runtime_error("Error creating texture " + std::string(entry.name));
      pixels = placeholderPicture(entry);
    }
    // Everything derived from the pixels is worked out before they are moved into the
    // LoadedPicture below.
    QRegion opaque = OpaqueBlocks(pixels);
    const QRect visible = VisiblePixels(pixels);
    std::vector<std::vector<ColumnSpan>> spans =
        VisibleSpansByBand(pixels, kBandRows, kNarrowestSkippedGap, kNarrowestCopiedRun);
    std::vector<QRect> parts = ResampledParts(pixels, kLeastPartSaving);
    QPolygonF outline = VisibleOutline(pixels, visible);
    // QImage shares its pixel data between copies until one is written to, so this does not double
    // the picture's memory.
    ResampledPicture resampled{pixels, std::move(parts)};
    // Each picture has its own heap allocation, so its address holds while the list grows.
    // findImage hands out pointers into it and the quarter-turned copies use it as their key; both
    // last until the next loadArtwork.
    pictures_.push_back(std::make_unique<LoadedPicture>(
        LoadedPicture{ArtworkImage{std::string(entry.name), entry.width, entry.height}, std::move(pixels),
                      std::move(opaque), visible, std::move(spans), std::move(resampled), std::move(outline)}));
  }
}

const ArtworkImage* SurfaceGeometry::findImage(std::string_view name) const {
  for (const auto& picture : pictures_) {
    if (picture->artwork.Name == name) return &picture->artwork;
  }
  return nullptr;
}

// Matches by address, not by name: an image of the same name loaded by another canvas is refused.
const LoadedPicture& SurfaceGeometry::loadedOf(const ArtworkImage& image) const {
  for (const auto& loaded : pictures_) {
    if (&loaded->artwork == &image) return *loaded;
  }
  throw std::invalid_argument("The picture " + image.Name + " was not loaded by this canvas");
}

void SurfaceGeometry::setFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) {
  TextStyle& state = textStyle(renderer);
  QFont font(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
  // 12 points give 16 pixels, and 10 points give 13.33, rounded to 13. The floor of one is needed
  // because Qt does not accept a pixel size of zero or less.
  font.setPixelSize(std::max(1, CheckedInt32(RoundHalfEven(points * kScreenDotsPerInch / kPointsPerInch))));
  font.setWeight(style == FontStyle::Bold ? QFont::Bold : QFont::Normal);
  font.setUnderline(style == FontStyle::Underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  state.font = font;
  // The text layouts need the same font as the state, since textArea measures with them while the
  // metrics below give the line's cell.
  state.texts.setFont(font);
  const QFontMetrics metrics(font);
  state.ascent = metrics.ascent();
  state.lineHeight = metrics.height();
  state.widestCharacter = metrics.maxWidth();
}

// The style is reached through a pointer, so this const method can return it for changing;
// textArea relies on that to lay out text.
TextStyle& SurfaceGeometry::textStyle(TextRenderer renderer) const { return *styles_.at(rendererIndex(renderer)); }

void SurfaceGeometry::startFrame() {
  // The start of a frame is also where each renderer's laid-out texts are told that the previous
  // one has ended.
  for (auto& style : styles_) style->texts.endFrame();
}

SpritePlacement SurfaceGeometry::placeSprite(const Sprite& sprite) const {
  const SpriteOrigin origin = PlaceSprite(sprite);
  SpritePlacement placement;
  // The image is dereferenced unchecked: callers must rule out a sprite without a picture, as
  // spriteFootprint does.
  placement.picture = &loadedOf(*sprite.Image);
  placement.x = origin.x;
  placement.y = origin.y;
  const double width = placement.picture->pixels.width();
  const double height = placement.picture->pixels.height();
  // A scale of zero stands for unscaled, so it does not collapse the picture.
  const double scaleX = sprite.ScaleX == 0 ? 1 : double{sprite.ScaleX};
  const double scaleY = sprite.ScaleY == 0 ? 1 : double{sprite.ScaleY};
  // The comparison is exact: an angle of 360 takes the transformed path although it looks the
  // same.
  if (sprite.Angle == 0 && scaleX == 1 && scaleY == 1) {
    if (outsideSurface(origin.x, origin.y, origin.x + width, origin.y + height)) return placement;
    const QRect& visible = placement.picture->visible;
    if (visible.isEmpty()) return placement;
    // QRect's right and bottom are the last pixels inside, hence the added one. At origin.x 10
    // with visible columns 3 to 7, the edges are 13 and 18. Widening to 64 bits first keeps a
    // far-off origin from overflowing.
    placement.area = SurfacePixels(std::int64_t{origin.x} + visible.left(), std::int64_t{origin.y} + visible.top(),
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
  // Qt applies the step added last first, so the picture is scaled and then turned about its
  // pivot, which lands at the origin plus the pivot's offset.
  placement.transform.translate(origin.x + pivotX, origin.y + pivotY);
  placement.transform.rotate(sprite.Angle);
  placement.transform.scale(scaleX, scaleY);
  placement.transform.translate(-pivotX, -pivotY);
  const QRectF bounds = placement.transform.mapRect(QRectF(0, 0, width, height));
  // Finite inputs can still overflow when multiplied, so the mapped bounds are checked as well.
  for (const double edge : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) requireFinite(edge);
  // This comes before the reach check, so a huge sprite that misses the surface is skipped and not
  // refused. The early return leaves `resampled` null, so an empty area has to be tested before
  // drawing.
  if (outsideSurface(bounds.left(), bounds.top(), bounds.right(), bounds.bottom())) return placement;
  for (const double edge : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}) {
    if (std::fabs(edge) > kRasterReach) throw FrameError("Range check error");
  }
  const QPolygonF& outline = placement.picture->visibleOutline;
  // The outline of the visible pixels gives a tighter area than the whole picture would. A picture
  // with no visible outline keeps an empty area.
  if (!outline.isEmpty()) placement.area = outlinePixels(placement.transform.map(outline).boundingRect(), kShapeMargin);
  placement.resampled = &placement.picture->resampled;
  placement.resampledToSurface = placement.transform;
  if (const std::optional<QuarterTurn> turn = QuarterTurnOffTheSlowHelper(placement.transform)) {
    placement.resampled = &quarterTurnedOf(*placement.picture, *turn);
    // In Qt's product the left transform applies first: the turned copy is mapped back onto the
    // picture, then placed as the picture would be.
    placement.resampledToSurface = FromQuarterTurned(placement.picture->pixels.size(), *turn) * placement.transform;
  }
  return placement;
}

const ResampledPicture& SurfaceGeometry::quarterTurnedOf(const LoadedPicture& picture, QuarterTurn turn) const {
  // Indexing inserts an empty pointer for a new picture and turn, filled just below, so each copy
  // is made once until loadArtwork clears them.
  std::unique_ptr<ResampledPicture>& copy = quarterTurned_[{&picture, turn}];
  if (!copy) copy = std::make_unique<ResampledPicture>(QuarterTurned(picture.pixels, turn, kLeastPartSaving));
  return *copy;
}

SpriteFootprint SurfaceGeometry::spriteFootprint(const Sprite& sprite) const {
  if (sprite.Image == nullptr) return {};
  const SpritePlacement placement = placeSprite(sprite);
  SpriteFootprint footprint{placement.area, {}, placement.transformed};
  // A turned or scaled sprite reports no opaque pixels, so nothing beneath it may be taken as
  // hidden.
  if (!placement.transformed && !placement.area.isEmpty()) {
    footprint.opaque = placement.picture->opaque.translated(placement.x, placement.y) & placement.area;
  }
  return footprint;
}

bool SurfaceGeometry::lineCanReachSurface(TextRenderer renderer, int x, int y, std::string_view text) const {
  const TextStyle& style = textStyle(renderer);
  if (!style.font) return false;
  // An overestimate that needs no layout: every byte counts as the widest character, plus one line
  // height to spare. Five bytes at 20 pixels with a line height of 18 reach 118, so x = -117
  // passes and x = -118 does not.
  const std::int64_t reach = static_cast<std::int64_t>(text.size()) * style.widestCharacter + style.lineHeight;
  return x < kSurfaceWidth && y < kSurfaceHeight && x + reach > 0 && std::int64_t{y} + style.lineHeight > 0;
}

QRect SurfaceGeometry::textArea(TextRenderer renderer, int x, int y, std::string_view text) const {
  if (!lineCanReachSurface(renderer, x, y, text)) return {};
  TextStyle& style = textStyle(renderer);
  // The ink of the glyphs, and the line's cell (which holds the underline).
  const LaidOutText& line = style.texts.laidOut(text);
  // Starts from the line's cell, with (x, y) as its top left corner, and only grows to take in ink
  // outside it. With an advance of 41.2 and ink starting at -1.5, the edges are -2 and 42; at x =
  // 100, the margin makes them 95 and 145.
  std::int64_t left = 0, top = 0, right = CheckedInt32(std::ceil(line.advance)), bottom = style.lineHeight;
  if (!line.ink.isNull()) {
    left = std::min<std::int64_t>(left, CheckedInt32(std::floor(line.ink.left())));
    top = std::min<std::int64_t>(top, CheckedInt32(std::floor(line.ink.top())));
    right = std::max<std::int64_t>(right, CheckedInt32(std::ceil(line.ink.right())));
    bottom = std::max<std::int64_t>(bottom, CheckedInt32(std::ceil(line.ink.bottom())));
  }
  return SurfacePixels(x + left - kTextMargin, y + top - kTextMargin, x + right + kTextMargin,
                       y + bottom + kTextMargin);
}

QRect SurfaceGeometry::boxArea(int x1, int y1, int x2, int y2, int filled, int thickness) const {
  // Only a `filled` of exactly 1 means filled; any other box is an outline, which has no pixels at
  // thickness zero.
  if (x2 < x1 || y2 < y1 || (filled != 1 && thickness == 0)) return {};
  const std::int64_t grow = std::max(thickness, 0);
  // The corners x2 and y2 belong to the box, hence the added one. From x1 = 10 to x2 = 19 with
  // thickness 2, the edges are 8 and 22.
  return SurfacePixels(x1 - grow, y1 - grow, std::int64_t{x2} + 1 + grow, std::int64_t{y2} + 1 + grow);
}

QRect SurfaceGeometry::rectArea(double x, double y, double width, double height) const {
  // Both edges round by the same pixel-centre rule, so rectangles that share an edge neither
  // overlap nor leave a gap. From x = 2.6 with width 3, the edges are 3 and 6: columns 3 to 5. The
  // minimum and maximum below let a negative size span the same pixels.
  const std::int64_t columnA = pixelEdge(x);
  const std::int64_t columnB = pixelEdge(x + width);
  const std::int64_t rowA = pixelEdge(y);
  const std::int64_t rowB = pixelEdge(y + height);
  return SurfacePixels(std::min(columnA, columnB), std::min(rowA, rowB), std::max(columnA, columnB),
                       std::max(rowA, rowB));
}

std::optional<QPolygonF> SurfaceGeometry::sectorOutline(const SectorShape& sector) const {
  const auto [centreX, centreY, radius, startAngle, endAngle] = sector;
  // NaN has to be caught first, because it would pass the test for a negative radius.
  if (std::isnan(radius)) throw FrameError("Invalid floating point operation");
  if (radius < 0) return std::nullopt;
  const double limited = std::min(radius, kMaxSectorRadius);
  // About one segment per pixel of radius, whatever the angle: 40 for a radius of 40.5, since
  // halves round to even, and one for 0.3.
  const std::int32_t segments = std::max(1, CheckedInt32(RoundHalfEven(limited)));
  requireScreenCoordinate(centreX);
  requireScreenCoordinate(centreY);
  if (outsideSurface(centreX - limited, centreY - limited, centreX + limited, centreY + limited)) return std::nullopt;
  const std::array<double, 5> workedOutFrom{centreX, centreY, limited, startAngle, endAngle};
  // Asking for a sector's area and then drawing it works out its rim once. Inputs have to match
  // exactly, and sectors off the surface have already returned, so they take no slot.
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
    // Angles are not checked beforehand; one that is NaN or infinite shows up here as a rim point
    // that is not finite, before anything is remembered.
    requireFinite(rim.x());
    requireFinite(rim.y());
    polygon << rim;
  }
  if (outlines_.size() < kRememberedOutlines) {
    outlines_.push_back({workedOutFrom, polygon});
  } else {
    // Once full, the slots are overwritten in turn, and finding an outline again does not extend
    // its stay.
    outlines_[nextOutline_] = {workedOutFrom, polygon};
    nextOutline_ = (nextOutline_ + 1) % kRememberedOutlines;
  }
  return polygon;
}

QRect SurfaceGeometry::sectorArea(const SectorShape& sector) const {
  const std::optional<QPolygonF> outline = sectorOutline(sector);
  return outline ? outlinePixels(outline->boundingRect(), kShapeMargin) : QRect();
}

QRect SurfaceGeometry::sectorsDiffer(const SectorShape& a, const SectorShape& b, const QRegion& within) const {
  const QRect whole = within.boundingRect() & kSurfaceRect;
  if (whole.isEmpty()) return {};
  if (a.centreX != b.centreX || a.centreY != b.centreY || a.radius != b.radius) return whole;
  const bool startMoved = a.startAngle != b.startAngle;
  // True when both angles moved or neither did. Either way there is no single swept wedge, so even
  // two equal sectors get the whole bounds.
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
  // The wider sector has the longer chords, so its distance serves for both. At radius 100 and 90
  // degrees, each of 100 segments spans 0.9 degrees and the chords come no closer than about
  // 99.997.
  const double chordDistance = radius * std::cos(qDegreesToRadians(widest / segments / 2));
  constexpr double kRounding = 0.05;  // far more than the raster engine's fixed point moves a vertex
  for (const QRect& part : within) {
    // Spans the pixel centres, not the pixels: a part 4 wide starting at 10 runs from 10.5 to
    // 13.5.
    const QRectF centres(part.left() + 0.5, part.top() + 0.5, part.width() - 1.0, part.height() - 1.0);
    const double nearX = std::clamp(centre.x(), centres.left(), centres.right());
    const double nearY = std::clamp(centre.y(), centres.top(), centres.bottom());
    const double nearest = QLineF(centre, QPointF(nearX, nearY)).length();
    double farthest = 0;
    for (const QPointF corner : {centres.topLeft(), centres.topRight(), centres.bottomLeft(), centres.bottomRight()}) {
      farthest = std::max(farthest, QLineF(centre, corner).length());
    }
    // A part passes only when it lies wholly inside the chords or wholly outside the radius. One
    // that reaches the ring between them gives up the narrowing for all of `within`.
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
  // Keeps each step under 10 degrees: a sweep of 25 takes 4 steps of 6.25.
  const int steps = static_cast<int>(std::ceil((high - low) / 10)) + 1;
  // The wedge's far edge is made of chords, which dip towards the centre between their ends.
  // Dividing by the cosine of half a step keeps even their midpoints one pixel past the farthest
  // corner.
  const double beyond = (reach + 1) / std::cos(qDegreesToRadians((high - low) / steps / 2));
  QPolygonF wedge{centre};
  for (int step = 0; step <= steps; ++step) {
    const double angle = qDegreesToRadians(low + (high - low) * step / steps);
    wedge << centre + beyond * QPointF(std::cos(angle), std::sin(angle));
  }
  // Clipping before taking the bounds matters: the wedge runs far past `within`, and its own
  // bounding box would often cover all of it.
  const QRectF swept = ClippedToRect(wedge, QRectF(whole).adjusted(-1, -1, 1, 1)).boundingRect();
  if (swept.isNull()) return {};
  // Rounded outwards and widened by the margin for edge pixels, then cut back so that the result
  // never leaves the bounds of `within`.
  return QRect(QPoint(static_cast<int>(std::floor(swept.left())) - kShapeMargin,
                      static_cast<int>(std::floor(swept.top())) - kShapeMargin),
               QPoint(static_cast<int>(std::ceil(swept.right())) + kShapeMargin,
                      static_cast<int>(std::ceil(swept.bottom())) + kShapeMargin)) &
         whole;
}

}  // namespace mfi
