#include "display/qt/polygon_trim.h"

#include <cstdint>

namespace mfi {
namespace {

// Rows and columns of room between the clip and what counts as beyond it:
// the scan converter rounds an edge's ends to the nearest pixel centre.
constexpr double kMargin = 2;

enum Side : std::uint8_t { kAbove = 1, kBelow = 2, kLeft = 4, kRight = 8 };

// The sides of the reach that `point` lies beyond.
struct Reach {
  double left, top, right, bottom;
  std::uint8_t sidesBeyond(const QPointF& point) const {
    return static_cast<std::uint8_t>((point.y() < top ? kAbove : 0) | (point.y() > bottom ? kBelow : 0) |
                                     (point.x() < left ? kLeft : 0) | (point.x() > right ? kRight : 0));
  }
};

// The painter fills a polygon of four points, or five that close, that
// outline an upright rectangle as a rectangle, by a route of its own.
bool uprightRectangle(const QPolygonF& polygon) {
  const qsizetype count = polygon.size();
  if (count != 4 && count != 5) return false;
  if (count == 5 && polygon[4] != polygon[0]) return false;
  const QPointF& a = polygon[0];
  const QPointF& b = polygon[1];
  const QPointF& c = polygon[2];
  const QPointF& d = polygon[3];
  return a.x() == d.x() && b.x() == c.x() && a.y() == b.y() && c.y() == d.y() && a.x() < c.x() && a.y() < c.y();
}

}  // namespace

QPolygonF TrimmedToClip(const QPolygonF& polygon, const QRect& clip) {
  if (polygon.size() < 3 || clip.isEmpty()) return polygon;
  const Reach reach{clip.left() - kMargin, clip.top() - kMargin, clip.right() + 1 + kMargin,
                    clip.bottom() + 1 + kMargin};
  QPolygonF trimmed;
  trimmed.reserve(polygon.size());
  qsizetype runStart = 0;
  std::uint8_t runSides = reach.sidesBeyond(polygon[0]);
  const auto endRun = [&](qsizetype runEnd) {
    trimmed << polygon[runStart];
    if (runSides != 0 && runEnd > runStart) trimmed << polygon[runEnd];
  };
  for (qsizetype k = 1; k < polygon.size(); ++k) {
    const std::uint8_t sides = reach.sidesBeyond(polygon[k]);
    // A vertex inside the reach stands alone; outside it, it joins the run
    // while the run's vertices still share a side.
    if (runSides != 0 && (runSides & sides) != 0) {
      runSides &= sides;
      continue;
    }
    endRun(k - 1);
    runStart = k;
    runSides = sides;
  }
  endRun(polygon.size() - 1);
  // What is left of a polygon wholly beyond one side encloses nothing.
  if (trimmed.size() < 3) return {};
  return uprightRectangle(trimmed) ? polygon : trimmed;
}

QPolygonF ClippedBy(const QPolygonF& polygon, double a, double b, double c) {
  QPolygonF clipped;
  for (qsizetype k = 0; k < polygon.size(); ++k) {
    const QPointF& from = polygon[k];
    const QPointF& to = polygon[(k + 1) % polygon.size()];
    const double fromBeyond = a * from.x() + b * from.y() - c;
    const double toBeyond = a * to.x() + b * to.y() - c;
    if (fromBeyond <= 0) clipped << from;
    if ((fromBeyond < 0 && toBeyond > 0) || (fromBeyond > 0 && toBeyond < 0)) {
      clipped << from + (to - from) * (fromBeyond / (fromBeyond - toBeyond));
    }
  }
  return clipped;
}

QPolygonF ClippedToRect(const QPolygonF& polygon, const QRectF& rect) {
  QPolygonF clipped = ClippedBy(polygon, -1, 0, -rect.left());
  clipped = ClippedBy(clipped, 1, 0, rect.right());
  clipped = ClippedBy(clipped, 0, -1, -rect.top());
  return ClippedBy(clipped, 0, 1, rect.bottom());
}

}  // namespace mfi
