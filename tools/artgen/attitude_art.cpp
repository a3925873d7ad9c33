// The attitude indicator's pictures: the pitch tape, whose every bar stands
// at the row the pitch curve brings to the reference line, the aircraft
// symbol and the two flight-director bars.
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QString>

#include <cstdlib>

#include "display/calibration.h"
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

namespace cal = mfi::calibration;

// --- Pitch tape ---------------------------------------------------------------------
constexpr int kTapeWidth = CatalogueEntry("ADI_pitch").width;
constexpr int kTapeHeight = CatalogueEntry("ADI_pitch").height;
constexpr double kTapeCentreX = 128;
constexpr double kHorizonThickness = 3;
// The sky and ground darken a little away from the horizon, as a lit sphere does.
const QColor kSkyFar(112, 146, 206);
const QColor kGroundFar(172, 136, 114);
constexpr int kBracketEvery = 10;   // degrees
constexpr int kDashEvery = 5;
constexpr int kMaxPitch = 90;
constexpr double kBracketWidth = 75;
constexpr double kBracketBarThickness = 2;
constexpr double kBracketEndLength = 7;
constexpr double kBracketGap = 26;  // the numeral's room in the middle
constexpr double kDashWidth = 22;
constexpr double kDotPitch = 2.5;
constexpr double kDotRadius = 1.6;
constexpr double kTapeNumeralSize = 14;

// --- Aircraft symbol ------------------------------------------------------------------
constexpr int kPlaneWidth = CatalogueEntry("Plane").width;
constexpr int kPlaneHeight = CatalogueEntry("Plane").height;
const QColor kPlaneTan(200, 144, 80);
constexpr double kPlaneEdge = 3.5;
constexpr double kDotRadiusPlane = 13.5;
constexpr double kFinHalfWidth = 12.5;
constexpr double kFinTop = 3.5;
constexpr double kFinBottom = 157;
constexpr double kWingThickness = 19;
constexpr double kWingGapToDot = 40;
// The V under each wing: its apex column's distance from the centre, its half
// width at the wing line, and how far the centre line dips (the lowest edge
// ends near row 272).
constexpr double kDipOffset = 153;
constexpr double kDipHalfWidth = 42;
constexpr double kDipDepth = 47;

// --- Director bars ------------------------------------------------------------------
const QColor kDirectorYellow(248, 248, 0);
constexpr int kDirectorLength = CatalogueEntry("DRP").width;
constexpr int kDirectorBankLength = CatalogueEntry("DRB").height;
constexpr int kDirectorThickness = CatalogueEntry("DRP").height;
constexpr int kDirectorPitchYellowEnd = 60;  // columns before it are yellow
constexpr int kDirectorBankYellowEnd = 59;   // rows before it are yellow

// The tape row (continuous) that the pitch curve brings to the reference line
// for `pitch`: the line where the horizon lies at pitch 0.
double pitchRow(double pitch) {
  const SpritePlacement tape = StartUpPlacement("ADI_pitch");
  const double horizon = cal::kPitchTapeHorizonRow + kPixelCentre;
  const QPointF reference = tape.ToScreen(QPointF(kTapeCentreX, horizon), 0, cal::kPitchTapeOffset(0));
  return tape.ToPicture(reference, 0, cal::kPitchTapeOffset(pitch)).y();
}

void fillSkyAndGround(QPainter& painter) {
  const double horizon = cal::kPitchTapeHorizonRow + kPixelCentre;
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0, kSkyFar);
  sky.setColorAt(1, kSky);
  painter.fillRect(QRectF(0, 0, kTapeWidth, horizon), sky);
  QLinearGradient ground(0, horizon, 0, kTapeHeight);
  ground.setColorAt(0, kGround);
  ground.setColorAt(1, kGroundFar);
  painter.fillRect(QRectF(0, horizon, kTapeWidth, kTapeHeight - horizon), ground);
  painter.fillRect(QRectF(0, horizon - kHorizonThickness / 2, kTapeWidth, kHorizonThickness), kWhiteMarks);
}

// A bracket: a bar split for its numeral, its ends turned towards the horizon.
void drawBracket(QPainter& painter, int pitch) {
  const double y = pitchRow(pitch);
  const double half = kBracketWidth / 2;
  const double towardsHorizon = pitch > 0 ? 1 : -1;
  const double endTip = y + towardsHorizon * kBracketEndLength;
  QPen pen(kWhiteMarks, kBracketBarThickness);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (double side : {-1.0, 1.0}) {
    const double outer = kTapeCentreX + side * (half - kBracketBarThickness / 2);
    QPainterPath bar;
    bar.moveTo(outer, endTip);
    bar.lineTo(outer, y);
    bar.lineTo(kTapeCentreX + side * kBracketGap / 2, y);
    painter.drawPath(bar);
  }
  DrawCentredText(painter, QPointF(kTapeCentreX, y), QString::number(std::abs(pitch)), NumeralFont(kTapeNumeralSize),
                  kWhiteMarks);
}

void drawDash(QPainter& painter, int pitch) {
  const double y = pitchRow(pitch);
  painter.fillRect(QRectF(kTapeCentreX - kDashWidth / 2, y - kBracketBarThickness / 2, kDashWidth,
                          kBracketBarThickness),
                   kWhiteMarks);
}

void drawDot(QPainter& painter, double pitch) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWhiteMarks);
  painter.drawEllipse(QPointF(kTapeCentreX, pitchRow(pitch)), kDotRadius, kDotRadius);
}

QPainterPath planeShape() {
  const SpritePlacement plane = StartUpPlacement("Plane");
  const QPointF centre = plane.PivotInPicture();
  QPainterPath shape;
  shape.setFillRule(Qt::WindingFill);
  shape.addEllipse(centre, kDotRadiusPlane, kDotRadiusPlane);
  shape.addRect(QRectF(centre.x() - kFinHalfWidth, kFinTop, 2 * kFinHalfWidth, kFinBottom - kFinTop));

  QPainterPathStroker stroker;
  stroker.setWidth(kWingThickness);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::MiterJoin);
  const double wingY = centre.y();
  const double innerEnd = kDotRadiusPlane + kWingGapToDot;
  for (double side : {-1.0, 1.0}) {
    // Past the picture's edge, so that no edge line closes the wing there.
    const double outerEnd = (side < 0 ? centre.x() : kPlaneWidth - centre.x()) + 2 * kPlaneEdge;
    const double apex = centre.x() + side * kDipOffset;
    QPainterPath wing;
    wing.moveTo(centre.x() + side * outerEnd, wingY);
    wing.lineTo(apex - side * kDipHalfWidth, wingY);
    wing.lineTo(apex, wingY + kDipDepth);
    wing.lineTo(apex + side * kDipHalfWidth, wingY);
    wing.lineTo(centre.x() + side * innerEnd, wingY);
    shape.addPath(stroker.createStroke(wing));
  }
  return shape.simplified();
}

}  // namespace

QImage Plane() {
  QImage image = TransparentImage(kPlaneWidth, kPlaneHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  DrawEdgedShape(painter, planeShape(), kPlaneTan, kPlaneEdge);
  return image;
}

QImage ADI_pitch() {
  QImage image = OpaqueImage(kTapeWidth, kTapeHeight, kSky);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  fillSkyAndGround(painter);
  for (int pitch = kDashEvery; pitch <= kMaxPitch; pitch += kDashEvery) {
    for (int signedPitch : {pitch, -pitch}) {
      if (pitch % kBracketEvery == 0) {
        drawBracket(painter, signedPitch);
      } else {
        drawDash(painter, signedPitch);
      }
    }
  }
  drawDot(painter, kDotPitch);
  drawDot(painter, -kDotPitch);
  return image;
}

// The director bars are drawn pixel for pixel: a yellow end over the full
// thickness, the rest black with one edge line left clear.
QImage DRP() {
  QImage image = TransparentImage(kDirectorLength, kDirectorThickness);
  QPainter painter(&image);
  painter.fillRect(0, 0, kDirectorPitchYellowEnd, kDirectorThickness, kDirectorYellow);
  painter.fillRect(kDirectorPitchYellowEnd, 1, kDirectorLength - kDirectorPitchYellowEnd, kDirectorThickness - 1,
                   kMarks);
  return image;
}

QImage DRB() {
  QImage image = TransparentImage(kDirectorThickness, kDirectorBankLength);
  QPainter painter(&image);
  painter.fillRect(0, 0, kDirectorThickness, kDirectorBankYellowEnd, kDirectorYellow);
  painter.fillRect(1, kDirectorBankYellowEnd, kDirectorThickness - 1, kDirectorBankLength - kDirectorBankYellowEnd,
                   kMarks);
  return image;
}

}  // namespace mfi::art
