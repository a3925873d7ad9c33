// The bezel's see-through windows: the round attitude window with the bank
// marks printed over its lower half, the Mach window, and the two curved
// slits in which the engine temperature bars grow. Each is cut clean (alpha 0)
// and edged by a thin dark line on the bezel side.
#include <array>
#include <cmath>

#include "display/layout.h"
#include "tools/artgen/art_style.h"
#include "tools/artgen/bezel_parts.h"

namespace mfi::art {
namespace {


const QColor kWindowEdge(28, 28, 32);
constexpr double kWindowEdgeWidth = 1.3;

// The attitude window: a circle cut off by the screen columns 275 to 526 and
// rows 95 to 359.
const QPointF kAttitudeCentre(401.5, 226.5);
constexpr double kAttitudeRadius = 133.5;
const QRectF kAttitudeBounds(275, 95, 252, 265);
// Bank marks every 15 degrees below the horizontal, the 30s standing out.
constexpr std::array<double, 5> kBankMarks = {0, 15, 30, 45, 60};
constexpr double kBankMarkInner = 115;
constexpr double kBankMarkOuter = 145;
constexpr double kBankMarkWidth = 2.2;
constexpr double kMainBankMarkWidth = 3.4;
constexpr double kMainBankMarkEvery = 30;
constexpr double kBankMarkEdge = 0.7;
// The small triangle under the window, pointing down.
const QPointF kTriangleCentre(401.5, 372.5);
constexpr double kTriangleHalfWidth = 6.5;
constexpr double kTriangleHalfHeight = 5.5;

const QRectF kMachWindow(162, 393, 118, 48);
// A dark surround, so the rows of it that show through the airspeed dial's
// windows frame the tape.
const QColor kMachSurround(70, 70, 80);
constexpr double kMachSurroundWidth = 5;

// A slit curves from one end to the other about its sector's centre: its
// middle line's radius changes evenly with the sector angle between the ends.
struct Slit {
  QPointF centre;
  double fromAngle;  // degrees from +x, clockwise, at the upper end
  double fromRadius;
  double toAngle;    // at the lower end
  double toRadius;
};
constexpr double kSlitWidth = 6;
constexpr int kSlitSteps = 96;
// The upper ends at (799, 189) and (859, 188), the lower ones at (735, 387) and (919, 390).
const Slit kLeftSlit{QPointF(layout::kLeftSectorCentreX, layout::kSectorCentreY), 0.23, 249.0, 47.08, 271.7};
const Slit kRightSlit{QPointF(layout::kRightSectorCentreX, layout::kSectorCentreY), 180.0, 261.0, 134.86, 284.97};

// Sector angles run clockwise from +x; dial directions clockwise from up.
constexpr double kSectorToDial = 90;

QPainterPath attitudeWindow() {
  QPainterPath circle;
  circle.addEllipse(kAttitudeCentre, kAttitudeRadius, kAttitudeRadius);
  QPainterPath bounds;
  bounds.addRect(kAttitudeBounds);
  return circle.intersected(bounds);
}

QPainterPath slitPath(const Slit& slit) {
  QPainterPath path;
  const auto edgePoint = [&slit](int step, double side) {
    const double t = static_cast<double>(step) / kSlitSteps;
    const double angle = slit.fromAngle + (slit.toAngle - slit.fromAngle) * t;
    const double radius = slit.fromRadius + (slit.toRadius - slit.fromRadius) * t + side * kSlitWidth / 2;
    return PointOnDial(slit.centre, radius, angle + kSectorToDial);
  };
  path.moveTo(edgePoint(0, -1));
  for (int step = 1; step <= kSlitSteps; ++step) path.lineTo(edgePoint(step, -1));
  for (int step = kSlitSteps; step >= 0; --step) path.lineTo(edgePoint(step, 1));
  path.closeSubpath();
  return path;
}

QPainterPath allWindows() {
  QPainterPath windows;
  windows.addPath(attitudeWindow());
  windows.addRect(kMachWindow);
  windows.addPath(slitPath(kLeftSlit));
  windows.addPath(slitPath(kRightSlit));
  return windows;
}

void cutWindows(QPainter& painter, const QPainterPath& windows) {
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  painter.fillPath(windows, Qt::transparent);
  painter.restore();
}

// The edge line lies wholly on the bezel side, so every window pixel stays clear.
void edgeWindows(QPainter& painter, const QPainterPath& windows) {
  QPainterPath outside;
  outside.addRect(QRectF(0, 0, kBezelWidth, kBezelHeight));
  painter.save();
  painter.setClipPath(outside.subtracted(windows));
  painter.setPen(QPen(kWindowEdge, 2 * kWindowEdgeWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(windows);
  painter.restore();
}

void drawBankMarks(QPainter& painter) {
  for (double below : kBankMarks) {
    const double width = std::fmod(below, kMainBankMarkEvery) == 0 ? kMainBankMarkWidth : kBankMarkWidth;
    for (double side : {-1.0, 1.0}) {
      // Below the horizontal on each side: 90 degrees from up, turned down by `below`.
      const double direction = side * (90 + below);
      QPainterPath mark;
      const QPointF inner = PointOnDial(kAttitudeCentre, kBankMarkInner, direction);
      const QPointF outer = PointOnDial(kAttitudeCentre, kBankMarkOuter, direction);
      const QPointF across = PointOnDial(QPointF(0, 0), width / 2, direction + 90);
      mark.moveTo(inner + across);
      mark.lineTo(outer + across);
      mark.lineTo(outer - across);
      mark.lineTo(inner - across);
      mark.closeSubpath();
      DrawEdgedShape(painter, mark, kWhiteMarks, kBankMarkEdge, kWindowEdge);
    }
  }
}

void drawTriangle(QPainter& painter) {
  QPainterPath triangle;
  triangle.moveTo(kTriangleCentre + QPointF(-kTriangleHalfWidth, -kTriangleHalfHeight));
  triangle.lineTo(kTriangleCentre + QPointF(kTriangleHalfWidth, -kTriangleHalfHeight));
  triangle.lineTo(kTriangleCentre + QPointF(0, kTriangleHalfHeight));
  triangle.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMarks);
  painter.drawPath(triangle);
}

}  // namespace

void DrawWindows(QPainter& painter) {
  painter.fillRect(kMachWindow.adjusted(-kMachSurroundWidth, -kMachSurroundWidth, kMachSurroundWidth,
                                        kMachSurroundWidth),
                   kMachSurround);
  const QPainterPath windows = allWindows();
  cutWindows(painter, windows);
  edgeWindows(painter, windows);
  drawBankMarks(painter);
  drawTriangle(painter);
}

}  // namespace mfi::art
