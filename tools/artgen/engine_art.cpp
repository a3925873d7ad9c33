// The engine RPM scales and their pointers. Each scale carries two mirrored
// scales, one for each pointer pivot, and every mark stands on the ray along
// which the pointer's calibration curve sends it for that RPM.
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <cmath>

#include "display/calibration.h"
#include "display/conversions.h"
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

// --- Pointers ----------------------------------------------------------------
// A pointer picture is 252 x 16 and turns about the middle of its short edge
// at the pivot end, drawn 1.2 times larger.
constexpr int kPointerLength = CatalogueEntry("Engine_Left_Arrow").width;
constexpr int kPointerHeight = CatalogueEntry("Engine_Left_Arrow").height;
constexpr double kHeadBase = 227;      // the arrowhead runs from here to the tip at 252
constexpr double kRedTailStart = 219;  // the red pointer's tail reaches back to here
constexpr double kHeadHalfWidth = 7;
constexpr double kHeadNotch = 5;  // depth of the notch in the head's back
constexpr double kTailHalfWidth = 2.5;
const QColor kBluePointer(0, 0, 248);
const QColor kBluePointerEdge(0, 0, 96);
const QColor kRedPointer(248, 0, 0);
const QColor kRedPointerEdge(112, 0, 0);

// --- Scale drawing --------------------------------------------------------------
constexpr double kBaselineWidth = 2;
constexpr double kLabelPixels = 16;
constexpr double kLabelGap = 10;      // from a tick's outer end to its label's centre
constexpr double kSampleStep = 0.25;  // percent, for the curved scale lines

// The two scales meet at their 6 marks, joined by a horizontal line.
constexpr int kJunctionRpm = 60;

enum class Side { Left, Right };

struct Tick {
  double length;
  double width;
};
constexpr Tick kLongTick{10, 2};
constexpr Tick kMediumTick{7, 1.5};
constexpr Tick kShortTick{4, 1};

// One of the two scale pictures: its sprite, which curve turns the pointers
// over it, and how far out its scale line stands for each RPM.
struct ScaleLayout {
  std::string_view sprite;
  bool expanded;
  double (*radius)(double rpm);
};

// A scale picture with the two pointers turning over it. The pointers' tips
// are the middles of their pictures' far ends.
struct ScalePicture {
  explicit ScalePicture(const ScaleLayout& scaleLayout)
      : layout(scaleLayout),
        left(layout.sprite, "Engine_Left_Arrow", QPointF(kPointerLength, kPointerHeight / 2.0)),
        right(layout.sprite, "Engine_Right_Arrow", QPointF(0, kPointerHeight / 2.0)) {}

  // The mirror axis of the two scales, halfway between the pivots; shared labels stand on it.
  double MiddleX() const { return (left.Centre().x() + right.Centre().x()) / 2; }

  ScaleLayout layout;
  NeedleOverDial left;
  NeedleOverDial right;
};

// Just outside the arrowhead tips (302.4 pixels out) on the upper part,
// widening on the lower branches.
double FullRangeRadius(double rpm) {
  constexpr double kUpper = 303.5;
  constexpr double kLowest = 315;
  return rpm >= kJunctionRpm ? kUpper : kUpper + (kLowest - kUpper) * (kJunctionRpm - rpm) / kJunctionRpm;
}
double ExpandedRadius(double rpm) {
  constexpr double kTop = 303.5;
  constexpr double kBottom = 317;
  return kTop + (kBottom - kTop) * (100 - rpm) / 50;
}

// The picture point at `radius` from the side's pivot along the RPM's ray:
// the left pointer turns by the curve's angle N, the right one, its mirror
// image, by -N.
QPointF OnRay(const ScalePicture& scale, Side side, double rpm, double radius) {
  const double angle = calibration::NeedleAngle(scale.layout.expanded, rpm);
  const NeedleOverDial& pointer = side == Side::Left ? scale.left : scale.right;
  return PointOnDial(pointer.Centre(), radius, pointer.Direction(side == Side::Left ? angle : -angle));
}

QPointF OnScale(const ScalePicture& scale, Side side, double rpm) {
  return OnRay(scale, side, rpm, scale.layout.radius(rpm));
}

// The scale line from one RPM to another, following the pointer's curve.
QPainterPath ScaleLine(const ScalePicture& scale, Side side, double fromRpm, double toRpm) {
  QPainterPath line;
  line.moveTo(OnScale(scale, side, fromRpm));
  const int steps = CheckedInt32(std::ceil((toRpm - fromRpm) / kSampleStep));
  for (int i = 1; i <= steps; ++i) line.lineTo(OnScale(scale, side, fromRpm + (toRpm - fromRpm) * i / steps));
  return line;
}

void DrawScaleLine(QPainter& painter, const ScalePicture& scale, double fromRpm, double toRpm, bool dashed) {
  QPen pen(kMarks, kBaselineWidth);
  pen.setCapStyle(Qt::FlatCap);
  if (dashed) pen.setDashPattern({2.5, 1.5});
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (Side side : {Side::Left, Side::Right}) painter.drawPath(ScaleLine(scale, side, fromRpm, toRpm));
}

// A tick on both scales, outward from the scale line along the pointer's ray.
void DrawTick(QPainter& painter, const ScalePicture& scale, double rpm, const Tick& tick) {
  QPen pen(kMarks, tick.width);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  const double inner = scale.layout.radius(rpm) - kBaselineWidth / 2;
  const double outer = scale.layout.radius(rpm) + tick.length;
  for (Side side : {Side::Left, Side::Right}) {
    painter.drawLine(OnRay(scale, side, rpm, inner), OnRay(scale, side, rpm, outer));
  }
}

// Tens of percent, on each scale beyond its tick...
void DrawSideLabels(QPainter& painter, const ScalePicture& scale, int rpm, double beyond) {
  const QFont font = NumeralFont(kLabelPixels);
  const QString text = QString::number(rpm / 10);
  for (Side side : {Side::Left, Side::Right}) {
    DrawCentredText(painter, OnRay(scale, side, rpm, scale.layout.radius(rpm) + beyond), text, font);
  }
}
// ...or once, on the mirror axis between the two scales, level with the marks.
void DrawSharedLabel(QPainter& painter, const ScalePicture& scale, int rpm) {
  const QPointF mark = OnScale(scale, Side::Left, rpm);
  DrawCentredText(painter, QPointF(scale.MiddleX(), mark.y()), QString::number(rpm / 10), NumeralFont(kLabelPixels));
}

// The horizontal line joining the two 6 marks, broken around the middle
// between `gapLeft` and `gapRight`.
void DrawJunction(QPainter& painter, const ScalePicture& scale, double gapLeft, double gapRight) {
  const QPointF left = OnScale(scale, Side::Left, kJunctionRpm);
  const QPointF right = OnScale(scale, Side::Right, kJunctionRpm);
  QPen pen(kMarks, kBaselineWidth);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  const double y = left.y();
  painter.drawLine(left, QPointF(gapLeft, y));
  painter.drawLine(QPointF(gapRight, y), QPointF(right.x(), y));
}

// --- Pointer pictures ---------------------------------------------------------
// The pointer for the left pivot, pointing right; the right one is its mirror.
QImage LeftPointer(const QColor& fill, const QColor& edge, bool withTail) {
  QImage image = TransparentImage(kPointerLength, kPointerHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const double middle = kPointerHeight / 2.0;
  QPainterPath shape;
  shape.moveTo(kPointerLength, middle);
  shape.lineTo(kHeadBase, middle - kHeadHalfWidth);
  shape.lineTo(kHeadBase + kHeadNotch, middle);
  shape.lineTo(kHeadBase, middle + kHeadHalfWidth);
  shape.closeSubpath();
  if (withTail) {
    QPainterPath tail;
    tail.addRect(
        QRectF(kRedTailStart, middle - kTailHalfWidth, kHeadBase + kHeadNotch + 1 - kRedTailStart, 2 * kTailHalfWidth));
    shape = shape.united(tail);
  }
  // A dark edge about a pixel wide inside the outline keeps the tip where it is.
  QPainterPathStroker stroker;
  stroker.setWidth(2.4);
  stroker.setJoinStyle(Qt::MiterJoin);
  painter.fillPath(shape, edge);
  painter.fillPath(shape.subtracted(stroker.createStroke(shape)), fill);
  return image;
}

QImage Mirrored(const QImage& image) { return image.mirrored(true, false); }

// --- The two scales -----------------------------------------------------------
constexpr ScaleLayout kFullRange{"Engine_Fon", false, FullRangeRadius};
constexpr ScaleLayout kExpanded{"Engine_Fon_2", true, ExpandedRadius};

// Room left in the junction line of the expanded scale for the fuel label,
// which stands between the branches at that height (screen x).
constexpr double kFuelLabelLeft = 792;
constexpr double kFuelLabelRight = 867;

}  // namespace

QImage Engine_Fon() {
  const ScalePicture scale(kFullRange);
  QImage image = TransparentImage(CatalogueEntry("Engine_Fon").width, CatalogueEntry("Engine_Fon").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  // The lower branches, dashed, follow the first piece of the pointer curve.
  DrawScaleLine(painter, scale, 0, kJunctionRpm, true);
  DrawScaleLine(painter, scale, kJunctionRpm, 100, false);
  // Lower branches: tens, long at the labels; upper part: fives, long at tens.
  for (int rpm = 0; rpm < kJunctionRpm; rpm += 10) {
    DrawTick(painter, scale, rpm, rpm % 20 == 0 ? kLongTick : kShortTick);
  }
  for (int rpm = kJunctionRpm; rpm <= 100; rpm += 5) {
    DrawTick(painter, scale, rpm, rpm % 10 == 0 ? kLongTick : kShortTick);
  }
  for (int rpm : {0, 20, 40}) DrawSideLabels(painter, scale, rpm, kLongTick.length + kLabelGap);
  for (int rpm : {70, 80, 90, 100}) DrawSharedLabel(painter, scale, rpm);

  // The 6 stands in a break of the line that joins the two 6 marks.
  const QFont font = NumeralFont(kLabelPixels);
  const double halfGap = QFontMetricsF(font).horizontalAdvance(QStringLiteral("6")) / 2 + 4;
  DrawJunction(painter, scale, scale.MiddleX() - halfGap, scale.MiddleX() + halfGap);
  const QPointF six = OnScale(scale, Side::Left, kJunctionRpm);
  DrawCentredText(painter, QPointF(scale.MiddleX(), six.y()), QStringLiteral("6"), font);
  return image;
}

QImage Engine_Fon_2() {
  const ScalePicture scale(kExpanded);
  QImage image = TransparentImage(CatalogueEntry("Engine_Fon_2").width, CatalogueEntry("Engine_Fon_2").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  // The scale ends where the picture does, at its 55 % mark; the 50 % ray
  // has no mark on it, so no label either.
  constexpr int kLowestMark = 55;

  DrawScaleLine(painter, scale, kLowestMark, 100, false);
  for (int rpm = kLowestMark; rpm <= 100; ++rpm) {
    DrawTick(painter, scale, rpm, rpm % 10 == 0 ? kLongTick : rpm % 5 == 0 ? kMediumTick : kShortTick);
  }
  for (int rpm : {kJunctionRpm, 70, 80}) DrawSideLabels(painter, scale, rpm, kLongTick.length + kLabelGap);
  for (int rpm : {90, 100}) DrawSharedLabel(painter, scale, rpm);
  const SpritePlacement placement = StartUpPlacement(kExpanded.sprite);
  DrawJunction(painter, scale, placement.ToPicture({kFuelLabelLeft, 0}).x(),
               placement.ToPicture({kFuelLabelRight, 0}).x());
  return image;
}

QImage Engine_Left_Arrow() { return LeftPointer(kBluePointer, kBluePointerEdge, false); }
QImage Engine_Right_Arrow() { return Mirrored(Engine_Left_Arrow()); }
QImage Engine_Left_Arrow_Red() { return LeftPointer(kRedPointer, kRedPointerEdge, true); }
QImage Engine_Right_Arrow_Red() { return Mirrored(Engine_Left_Arrow_Red()); }

}  // namespace mfi::art
