// The situation indicator (deviation scale, compass card, bearing needles)
// and the slip ball with its tube.
#include <QLineF>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QRadialGradient>

#include "display/calibration.h"
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

// Deviation scale: a centre dot and two dots each way along both axes.
constexpr QPointF kDeviationCentre(51, 48);
constexpr double kCentreDotRadius = 4;
constexpr double kDeviationDotRadius = 2.5;
constexpr double kDeviationDotSpacing = 16.5;

// Compass card: a ring about the card's pivot.
constexpr double kCardInnerRadius = 50;
constexpr double kCardOuterRadius = 84;
constexpr double kCardNumeralRadius = 63.5;
constexpr double kCardNumeralPixels = 14;
const QColor kCardEdge(150, 150, 162);

// Bearing needles: the parts either side of the see-through middle.
constexpr double kNeedleHeadRows = 11;
constexpr double kNeedleFrontEndRow = 31;  // first see-through row
const QColor kAdfFill(224, 200, 144);
const QColor kRmiLine(136, 160, 200);
const QColor kRmiEdge(40, 50, 72);

// Slip ball: the ball at the foot of its picture, which turns about its
// sprite's pivot above the tube; the tube follows the circle the ball's
// middle swings on.
const QRectF kBall(0, 188, 9, 13);
constexpr double kTubeWidth = 14;       // the lavender inside
constexpr double kTubeEdgeWidth = 1.5;  // white edge either side
constexpr double kTubeHalfSpanDegrees = 11.3;
constexpr double kMiddleLineGap = 1;  // from the resting ball's sides to the middle lines
const QColor kTubeColour(184, 176, 192);
const QPointF kBallHighlightOffset(-1.5, -3);  // from the ball's middle

void DrawDot(QPainter& painter, QPointF centre, double radius) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMarks);
  painter.drawEllipse(centre, radius, radius);
}

void DrawCardRing(QPainter& painter, QPointF centre) {
  QPainterPath ring;
  ring.addEllipse(centre, kCardOuterRadius, kCardOuterRadius);
  ring.addEllipse(centre, kCardInnerRadius, kCardInnerRadius);  // odd-even: the hole
  painter.fillPath(ring, kWhiteMarks);
  painter.setPen(QPen(kCardEdge, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, kCardInnerRadius - 0.5, kCardInnerRadius - 0.5);
  painter.drawEllipse(centre, kCardOuterRadius - 0.5, kCardOuterRadius - 0.5);
}

// Ticks every 5 degrees of azimuth on the outer edge, longer every 10 and 30.
void DrawCardTicks(QPainter& painter, QPointF centre) {
  for (int azimuth = 0; azimuth < 360; azimuth += 5) {
    const double degrees = azimuth + calibration::kCompassCardMarkOffset;
    if (azimuth % 30 == 0) {
      DrawRadialTick(painter, centre, 72, kCardOuterRadius - 0.5, degrees, 2);
    } else if (azimuth % 10 == 0) {
      DrawRadialTick(painter, centre, 76, kCardOuterRadius - 0.5, degrees, 1.5);
    } else {
      DrawRadialTick(painter, centre, 79.5, kCardOuterRadius - 0.5, degrees, 1.2);
    }
  }
}

// Numerals in tens of degrees, written along the radius with their tops outward.
void DrawCardNumerals(QPainter& painter, QPointF centre) {
  const QFont font = NumeralFont(kCardNumeralPixels);
  for (int azimuth = 0; azimuth < 360; azimuth += 30) {
    painter.save();
    painter.translate(centre);
    painter.rotate(azimuth + calibration::kCompassCardMarkOffset);
    DrawCentredText(painter, QPointF(0, -kCardNumeralRadius), QString::number(azimuth / 10), font);
    painter.restore();
  }
}

// The ball and the tube as seen together, in the tube picture's points.
struct SlipBallLayout {
  QPointF swingCentre;
  double swingRadius;
  QRectF restingBall;
};

SlipBallLayout BallOverTube() {
  const SpritePlacement tube = StartUpPlacement("Slide_ball");
  const SpritePlacement ball = StartUpPlacement("Ball");
  const QPointF pivot = ball.PivotInPicture();
  return {tube.ToPicture(ball.ToScreen(pivot)), QLineF(pivot, kBall.center()).length(),
          QRectF(tube.ToPicture(ball.ToScreen(kBall.topLeft())), tube.ToPicture(ball.ToScreen(kBall.bottomRight())))};
}

// The tube: an arc stroke with round ends, centred straight below the swing centre.
QPainterPath TubeShape(const SlipBallLayout& layout, double width) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  return stroker.createStroke(
      ArcPath(layout.swingCentre, layout.swingRadius, 180 - kTubeHalfSpanDegrees, 180 + kTubeHalfSpanDegrees));
}

}  // namespace

QImage HSI_fon() {
  QImage image = OpaqueImage(CatalogueEntry("HSI_fon").width, CatalogueEntry("HSI_fon").height, kDialFace);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  DrawDot(painter, kDeviationCentre, kCentreDotRadius);
  for (int step : {-2, -1, 1, 2}) {
    const double offset = step * kDeviationDotSpacing;
    DrawDot(painter, kDeviationCentre + QPointF(offset, 0), kDeviationDotRadius);
    DrawDot(painter, kDeviationCentre + QPointF(0, offset), kDeviationDotRadius);
  }
  return image;
}

QImage HSI_compass() {
  QImage image = TransparentImage(CatalogueEntry("HSI_compass").width, CatalogueEntry("HSI_compass").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const QPointF centre = StartUpPlacement("HSI_compass").PivotInPicture();
  DrawCardRing(painter, centre);
  DrawCardTicks(painter, centre);
  DrawCardNumerals(painter, centre);
  return image;
}

QImage ADF() {
  QImage image = TransparentImage(CatalogueEntry("ADF").width, CatalogueEntry("ADF").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  // Outline on pixel centres so that its 1-pixel lines stay sharp.
  QPainterPath front;
  front.moveTo(5.5, 0.5);
  front.lineTo(10.5, kNeedleHeadRows - 0.5);
  front.lineTo(7.5, kNeedleHeadRows - 0.5);
  front.lineTo(7.5, kNeedleFrontEndRow - 0.5);
  front.lineTo(3.5, kNeedleFrontEndRow - 0.5);
  front.lineTo(3.5, kNeedleHeadRows - 0.5);
  front.lineTo(0.5, kNeedleHeadRows - 0.5);
  front.closeSubpath();
  QPainterPath tail;
  tail.addRect(QRectF(3.5, 136.5, 4, 25));
  QPen outline(kMarks, 1);
  outline.setJoinStyle(Qt::MiterJoin);
  painter.setPen(outline);
  painter.setBrush(kAdfFill);
  painter.drawPath(front);
  painter.drawPath(tail);
  return image;
}

QImage RMI() {
  QImage image = TransparentImage(CatalogueEntry("RMI").width, CatalogueEntry("RMI").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  // A hollow arrowhead on two shaft lines, and a forked tail.
  QPainterPath lines;
  lines.moveTo(6.5, 1.5);
  lines.lineTo(11.6, 11);
  lines.lineTo(1.4, 11);
  lines.closeSubpath();
  lines.moveTo(4, 11);
  lines.lineTo(4, kNeedleFrontEndRow);
  lines.moveTo(9, 11);
  lines.lineTo(9, kNeedleFrontEndRow);
  lines.moveTo(4, 132);
  lines.lineTo(4, 150);
  lines.lineTo(1.5, 159.5);
  lines.moveTo(9, 132);
  lines.lineTo(9, 150);
  lines.lineTo(11.5, 159.5);
  QPen edge(kRmiEdge, 3);
  edge.setCapStyle(Qt::FlatCap);
  edge.setJoinStyle(Qt::MiterJoin);
  painter.strokePath(lines, edge);
  QPen line(kRmiLine, 1.6);
  line.setCapStyle(Qt::FlatCap);
  line.setJoinStyle(Qt::MiterJoin);
  painter.strokePath(lines, line);
  return image;
}

QImage Slide_ball() {
  QImage image = TransparentImage(CatalogueEntry("Slide_ball").width, CatalogueEntry("Slide_ball").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const SlipBallLayout layout = BallOverTube();
  const QPainterPath inner = TubeShape(layout, kTubeWidth);
  painter.fillPath(TubeShape(layout, kTubeWidth + 2 * kTubeEdgeWidth), kWhiteMarks);
  painter.fillPath(inner, kTubeColour);
  // White lines either side of the resting ball, to read a centred ball against.
  painter.setClipPath(inner);
  painter.setPen(QPen(kWhiteMarks, 1.4));
  for (double x : {layout.restingBall.left() - kMiddleLineGap, layout.restingBall.right() + kMiddleLineGap}) {
    painter.drawLine(QPointF(x, 0), QPointF(x, image.height()));
  }
  return image;
}

QImage Ball() {
  QImage image = TransparentImage(CatalogueEntry("Ball").width, CatalogueEntry("Ball").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  // Black, with a faint highlight up and to the left so it reads as round.
  QRadialGradient shading(kBall.center() + kBallHighlightOffset, 7);
  shading.setColorAt(0, QColor(90, 90, 96));
  shading.setColorAt(1, QColor(0, 0, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shading);
  painter.drawEllipse(kBall);
  return image;
}

}  // namespace mfi::art
