// The airspeed dial with its needle, and the Mach tape seen through the dial's
// two windows. Every numeral and tick stands where the needle or the tape
// puts that speed.
#include <QRadialGradient>
#include <QString>

#include "display/artwork_catalogue.h"
#include "display/calibration.h"
#include "display/motion_table.h"
#include "display/conversions.h"
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

namespace cal = mfi::calibration;

constexpr int kDialWidth = CatalogueEntry("Speed").width;
constexpr int kDialHeight = CatalogueEntry("Speed").height;
constexpr int kNeedleWidth = CatalogueEntry("Speed_arrow").width;
constexpr int kNeedleHeight = CatalogueEntry("Speed_arrow").height;

// The needle picture points from its bottom-right corner (the pivot); at the
// Angle the curve gives for 0 km/h it points straight up at the "0".
const double kNeedleUprightAngle = motions::kAirspeedNeedle.Curve(0);
constexpr double kNeedleLength = 91;
constexpr double kNeedleHeelDistance = 10;  // keeps the heel inside the picture
constexpr double kNeedleHalfWidth = 4.2;
constexpr double kNeedleEdgeWidth = 0.8;

constexpr double kFaceRadius = 103.5;
const QColor kFaceRimShade(226, 226, 236);
constexpr double kRimWidth = 1.6;
constexpr double kMajorTickInner = 89.5;
constexpr double kMinorTickInner = 95;
constexpr double kTickOuter = 103;
constexpr double kMajorTickWidth = 2.4;
constexpr double kMinorTickWidth = 1.4;
constexpr double kNumeralRadius = 76;
constexpr double kNumeralSize = 17;
constexpr double kHubRadius = 7.5;

constexpr int kHighestNumeral = 14;            // hundreds of km/h
constexpr double kKmhPerNumeral = 100;
constexpr int kTicksPerNumeral = 2;
// The red band from 1300 km/h round to just short of the "0".
constexpr double kRedBandFromKmh = 1300;
constexpr double kRedBandEndBeforeTop = 6;     // degrees left of straight up
constexpr double kRedBandInner = 97;
// A red tick at about 2 o'clock.
constexpr double kRedTickKmh = 250;
constexpr double kRedTickInner = 84;
constexpr double kRedTickWidth = 3;

// Two windows onto the Mach tape above the centre, split by the black index bar.
const QRectF kLeftWindow(68, 58, 39, 35);
const QRectF kRightWindow(110, 58, 35, 35);
const QRectF kIndexBar(107, 58, 2, 35);
constexpr double kWindowFrame = 1;
const QColor kWindowFrameColour(70, 70, 80);

const QColor kMachTapeColour(176, 168, 184);
constexpr int kMachTapeWidth = CatalogueEntry("Mach_meter").width;
constexpr int kMachTapeHeight = CatalogueEntry("Mach_meter").height;
constexpr double kMachPerTick = 0.05;
constexpr double kMachPerNumeral = 0.1;
constexpr double kFirstMachNumeral = 0.6;
constexpr double kLastMachNumeral = 2.5;
constexpr double kLongTickTop = 10;
constexpr double kShortTickTop = 21;
constexpr double kTickBottom = 31;
constexpr double kMachTickWidth = 2;
constexpr double kMachDigitOffset = 7.5;
constexpr double kMachDigitRow = 18.5;
constexpr double kMachDigitSize = 15;

NeedleOverDial airspeedNeedle() {
  return NeedleOverDial("Speed", "Speed_arrow",
                        PointOnDial(QPointF(kNeedleWidth, kNeedleHeight), kNeedleLength, -kNeedleUprightAngle));
}

double directionFor(const NeedleOverDial& needle, double kmh) {
  return needle.Direction(motions::kAirspeedNeedle.Position(kmh));
}

void drawFace(QPainter& painter, QPointF centre) {
  // A touch darker towards the rim, as a face under a glass does.
  QRadialGradient face(centre, kFaceRadius);
  face.setColorAt(0, kDialFace);
  face.setColorAt(0.8, kDialFace);
  face.setColorAt(1, kFaceRimShade);
  painter.setPen(QPen(kMarks, kRimWidth));
  painter.setBrush(face);
  painter.drawEllipse(centre, kFaceRadius, kFaceRadius);
}

void drawMachWindows(QPainter& painter) {
  const QRectF frame = kLeftWindow.united(kRightWindow).adjusted(-kWindowFrame, -kWindowFrame, kWindowFrame,
                                                                 kWindowFrame);
  painter.fillRect(frame, kWindowFrameColour);
  painter.fillRect(kIndexBar, kMarks);
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  painter.fillRect(kLeftWindow, Qt::transparent);
  painter.fillRect(kRightWindow, Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawScale(QPainter& painter, const NeedleOverDial& needle) {
  const QPointF centre = needle.Centre();
  const double redBandFrom = directionFor(needle, kRedBandFromKmh);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWarningRed);
  painter.drawPath(AnnularSector(centre, kRedBandInner, kTickOuter, redBandFrom, -kRedBandEndBeforeTop));

  for (int i = 0; i <= kHighestNumeral * kTicksPerNumeral; ++i) {
    const bool major = i % kTicksPerNumeral == 0;
    DrawRadialTick(painter, centre, major ? kMajorTickInner : kMinorTickInner, kTickOuter,
                   directionFor(needle, i * kKmhPerNumeral / kTicksPerNumeral),
                   major ? kMajorTickWidth : kMinorTickWidth);
  }
  DrawRadialTick(painter, centre, kRedTickInner, kTickOuter, directionFor(needle, kRedTickKmh), kRedTickWidth,
                 kWarningRed);

  const QFont font = NumeralFont(kNumeralSize);
  for (int k = 0; k <= kHighestNumeral; ++k) {
    DrawCentredText(painter, PointOnDial(centre, kNumeralRadius, directionFor(needle, k * kKmhPerNumeral)),
                    QString::number(k), font);
  }
}

void drawHub(QPainter& painter, QPointF centre) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kNeedleEdge);
  painter.drawEllipse(centre, kHubRadius, kHubRadius);
}

void drawMachTick(QPainter& painter, double column, bool longTick) {
  const double top = longTick ? kLongTickTop : kShortTickTop;
  painter.fillRect(QRectF(column - kMachTickWidth / 2, top, kMachTickWidth, kTickBottom - top), kWhiteMarks);
}

// The tenths of a Mach value written as its two digits either side of its tick.
void drawMachNumeral(QPainter& painter, double column, int tenths) {
  const QFont font = NumeralFont(kMachDigitSize);
  const bool wholeMach = tenths % 10 == 0;
  const QColor colour = wholeMach ? kWarningRed : kWhiteMarks;
  DrawCentredText(painter, QPointF(column - kMachDigitOffset, kMachDigitRow), QString::number(tenths / 10), font,
                  colour);
  DrawCentredText(painter, QPointF(column + kMachDigitOffset, kMachDigitRow), QString::number(tenths % 10), font,
                  colour);
}

// The column on the tape of the tick for `mach`: the tape moves by exactly this rate.
double machColumn(double mach) {
  return cal::kMachTapeMach1Column + kPixelCentre + cal::kMachTapePixelsPerMach * (mach - 1);
}

}  // namespace

QImage Speed() {
  QImage image = TransparentImage(kDialWidth, kDialHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const NeedleOverDial needle = airspeedNeedle();
  drawFace(painter, needle.Centre());
  drawMachWindows(painter);
  drawScale(painter, needle);
  drawHub(painter, needle.Centre());
  return image;
}

QImage Speed_arrow() {
  QImage image = TransparentImage(kNeedleWidth, kNeedleHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const QPointF pivot(kNeedleWidth, kNeedleHeight);
  const double axis = -kNeedleUprightAngle;
  DrawEdgedShape(painter,
                 TaperedNeedle(PointOnDial(pivot, kNeedleHeelDistance, axis),
                               PointOnDial(pivot, kNeedleLength, axis), kNeedleHalfWidth),
                 kMarks, kNeedleEdgeWidth);
  return image;
}

QImage Mach_meter() {
  QImage image = OpaqueImage(kMachTapeWidth, kMachTapeHeight, kMachTapeColour);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const int ticksPerNumeral = CheckedInt32(RoundHalfAway(kMachPerNumeral / kMachPerTick));
  const int firstNumeral = CheckedInt32(RoundHalfAway(kFirstMachNumeral / kMachPerNumeral));
  const int lastNumeral = CheckedInt32(RoundHalfAway(kLastMachNumeral / kMachPerNumeral));
  for (int tick = 0; machColumn(tick * kMachPerTick) < kMachTapeWidth; ++tick) {
    const double column = machColumn(tick * kMachPerTick);
    const bool onNumeral = tick % ticksPerNumeral == 0;
    drawMachTick(painter, column, onNumeral);
    const int tenths = tick / ticksPerNumeral;
    if (onNumeral && tenths >= firstNumeral && tenths <= lastNumeral) drawMachNumeral(painter, column, tenths);
  }
  return image;
}

}  // namespace mfi::art
