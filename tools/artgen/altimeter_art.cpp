// The altimeter: the dial and its two needles. Both needles turn about the
// dial centre; each is drawn pointing where the instrument's angle offset
// sends it at zero altitude, so that offset turns it onto the "0" mark.
#include <QPainterPath>
#include <QPen>

#include "display/artwork_catalogue.h"
#include "display/motion_table.h"
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

// Dial: the picture point both needles turn about, and its radii.
constexpr QPointF kDialCentre(109, 107);
constexpr double kFaceRadius = 102;
constexpr double kInnerDiscRadius = 64;
constexpr double kTickOuterRadius = 96;
constexpr double kLongTickInnerRadius = 85;
constexpr double kShortTickInnerRadius = 90;
constexpr double kNumeralRadius = 75;
constexpr double kNumeralPixels = 18;
constexpr double kDegreesPerNumeral = 36;  // ten numerals, hundreds of metres or kilometres
constexpr int kTicksPerNumeral = 4;        // one long, three short: every 25 m

// Green-grey band along the rim, from just after 0 round to about 9.3.
constexpr double kBandRadius = 99.5;
constexpr double kBandWidth = 4;
constexpr double kBandStartDegrees = 4;
constexpr double kBandEndDegrees = 9.3 * kDegreesPerNumeral;
const QColor kBandColour(112, 140, 120);
// Red bracket outside the rim at 2.5 on the scale (3 o'clock).
constexpr double kBracketDegrees = 2.5 * kDegreesPerNumeral;
constexpr double kBracketRadius = 106;
constexpr double kBracketHalfSpanDegrees = 4.5;

// Black needles inside a white edge.
constexpr double kNeedleEdgeWidth = 0.8;

// Which sprite shows a needle and which way its picture points at zero
// altitude, clockwise from straight up (the negated angle offset of its
// calibration).
struct NeedleLayout {
  std::string_view sprite;
  double degreesFromUp;
};
const NeedleLayout kShortNeedle{"Alt_KM", -motions::kAltimeterShortNeedle.Curve(0)};
const NeedleLayout kLongNeedle{"Alt_M", -motions::kAltimeterLongNeedle.Curve(0)};

void DrawBand(QPainter& painter) {
  DrawArc(painter, kDialCentre, kBandRadius, kBandStartDegrees, kBandEndDegrees, kBandWidth, kBandColour);

  // The marker: a small triangle standing on the band's end, pointing inward.
  QPolygonF marker;
  marker << PointOnDial(kDialCentre, kBandRadius + 3, kBandEndDegrees - 3)
         << PointOnDial(kDialCentre, kBandRadius + 3, kBandEndDegrees + 3)
         << PointOnDial(kDialCentre, kBandRadius - 8, kBandEndDegrees);
  painter.setPen(QPen(kMarks, 0.8));
  painter.setBrush(kBandColour);
  painter.drawPolygon(marker);
}

void DrawBracket(QPainter& painter) {
  QPainterPath bracket;
  bracket.moveTo(PointOnDial(kDialCentre, kFaceRadius, kBracketDegrees - kBracketHalfSpanDegrees));
  bracket.lineTo(PointOnDial(kDialCentre, kBracketRadius, kBracketDegrees - kBracketHalfSpanDegrees));
  bracket.lineTo(PointOnDial(kDialCentre, kBracketRadius, kBracketDegrees + kBracketHalfSpanDegrees));
  bracket.lineTo(PointOnDial(kDialCentre, kFaceRadius, kBracketDegrees + kBracketHalfSpanDegrees));
  QPen pen(kWarningRed, 2.2);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(bracket);
}

void DrawScale(QPainter& painter) {
  const QFont font = NumeralFont(kNumeralPixels);
  for (int numeral = 0; numeral < 10; ++numeral) {
    const double degrees = numeral * kDegreesPerNumeral;
    DrawRadialTick(painter, kDialCentre, kLongTickInnerRadius, kTickOuterRadius, degrees, 2.6);
    for (int step = 1; step < kTicksPerNumeral; ++step) {
      DrawRadialTick(painter, kDialCentre, kShortTickInnerRadius, kTickOuterRadius,
                     degrees + step * kDegreesPerNumeral / kTicksPerNumeral, 1.4);
    }
    DrawCentredText(painter, PointOnDial(kDialCentre, kNumeralRadius, degrees), QString::number(numeral), font);
  }
}

// A needle drawn pointing straight up from its pivot (at the origin), then
// turned to the layout's direction about its sprite's pivot: a black body
// and hub inside a white edge.
QImage DrawNeedle(int width, int height, const NeedleLayout& layout, const QPainterPath& body, double hubRadius) {
  QImage image = TransparentImage(width, height);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  painter.translate(StartUpPlacement(layout.sprite).PivotInPicture());
  painter.rotate(layout.degreesFromUp);
  QPainterPath shape = body;
  shape.addEllipse(QPointF(0, 0), hubRadius, hubRadius);
  shape.setFillRule(Qt::WindingFill);
  // The body is filled over the inner half of the edge, so the black keeps
  // its full width however thin the needle is.
  DrawEdgedShape(painter, shape.simplified(), kMarks, kNeedleEdgeWidth, kWhiteMarks);
  return image;
}

}  // namespace

QImage Alt() {
  QImage image = TransparentImage(CatalogueEntry("Alt").width, CatalogueEntry("Alt").height);
  QPainter painter(&image);
  PrepareAntialiased(painter);

  painter.setPen(QPen(kMarks, 1.5));
  painter.setBrush(kScaleBacking);
  painter.drawEllipse(kDialCentre, kFaceRadius - 0.75, kFaceRadius - 0.75);

  DrawBand(painter);
  DrawBracket(painter);
  DrawScale(painter);

  painter.setPen(QPen(kMarks, 2));
  painter.setBrush(kWhiteMarks);
  painter.drawEllipse(kDialCentre, kInnerDiscRadius, kInnerDiscRadius);
  return image;
}

QImage Alt_KM() {
  // Broad: a blade widening to 8 pixels, then tapering to a blunt point.
  QPainterPath body;
  body.moveTo(-2.6, 0);
  body.lineTo(-4, -22);
  body.lineTo(-1.2, -56);
  body.lineTo(1.2, -56);
  body.lineTo(4, -22);
  body.lineTo(2.6, 0);
  body.closeSubpath();
  return DrawNeedle(CatalogueEntry("Alt_KM").width, CatalogueEntry("Alt_KM").height, kShortNeedle, body, 3.7);
}

QImage Alt_M() {
  // Thin: from 3.4 pixels at the hub to a fine point on the tick ring.
  QPainterPath body;
  body.moveTo(-1.7, 0);
  body.lineTo(-0.7, -88.5);
  body.lineTo(0.7, -88.5);
  body.lineTo(1.7, 0);
  body.closeSubpath();
  return DrawNeedle(CatalogueEntry("Alt_M").width, CatalogueEntry("Alt_M").height, kLongNeedle, body, 3.2);
}

}  // namespace mfi::art
