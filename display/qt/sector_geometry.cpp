#include "display/qt/sector_geometry.h"

#include <QLineF>
#include <QPointF>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include "display/conversions.h"
#include "display/placement_rules.h"
#include "display/qt/polygon_trim.h"
#include "display/qt/surface_pixels.h"

namespace mfi {
namespace {

const QRect kSurfaceRect(0, 0, kSurfaceWidth, kSurfaceHeight);

}  // namespace

std::optional<QPolygonF> SectorOutline(const SectorOp& sector) {
  RequireSectorOutline(sector);
  const double radius = sector.radius;
  if (radius < 0) return std::nullopt;
  const double limited = std::min(radius, kMaxSectorRadius);
  const std::int32_t segments = SectorSegments(radius);
  const double centreX = sector.centreX;
  const double centreY = sector.centreY;
  if (OutsideSurface(centreX - limited, centreY - limited, centreX + limited, centreY + limited)) return std::nullopt;
  QPolygonF polygon;
  polygon.reserve(segments + 2);
  polygon << QPointF(centreX, centreY);
  for (std::int32_t k = 0; k <= segments; ++k) {
    // The last rim point lies at the end angle itself, as the first lies at
    // the start angle, not where rounding the sum would put it: a sector
    // whose start alone moves keeps its edge at the end angle exactly.
    const double angle = qDegreesToRadians(
        k == segments ? sector.endAngle : sector.startAngle + k * (sector.endAngle - sector.startAngle) / segments);
    polygon << QPointF(centreX + limited * std::cos(angle), centreY + limited * std::sin(angle));
  }
  return polygon;
}

QRect SectorArea(const std::optional<QPolygonF>& outline) {
  return outline ? OutlinePixels(outline->boundingRect(), kShapeMargin) : QRect();
}

QRect SectorsDiffer(const SectorOp& a, const SectorOp& b, const QRegion& within) {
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

}  // namespace mfi
