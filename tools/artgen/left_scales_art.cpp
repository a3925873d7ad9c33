// The vertical speed, load factor and angle of attack scales with their
// needle and pointers. Every mark stands where the needle or pointer shows
// that value.
#include <QFontMetricsF>
#include <QString>

#include <array>

#include "display/calibration.h"
#include "display/motion_table.h"
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

namespace cal = mfi::calibration;

// A shade lighter than the screen, so the scales read as cards laid on it.
const QColor kBacking(246, 246, 250);
// Fills the patch behind the angle of attack numerals. They stand at radius 194, outside the
// backing band that ends at 178, so without the patch nothing would be painted behind them.
const QColor kNumeralPatch(250, 250, 252);
const QColor kPointerRim(205, 205, 215);
constexpr double kFineTickWidth = 1.3;
constexpr double kMainTickWidth = 2.2;
constexpr double kEndMarkWidth = 2.6;

// --- Vertical speed ------------------------------------------------------------
constexpr int kVerticalSpeedWidth = CatalogueEntry("Vertical_speed").width;
// The picture sizes come from the catalogue at compile time, but the radii, rows and columns below
// are fixed pixel numbers. A changed catalogue size does not rescale the marks.
constexpr int kVerticalSpeedHeight = CatalogueEntry("Vertical_speed").height;
constexpr int kVerticalNeedleWidth = CatalogueEntry("Vertical_speed_arrow").width;
constexpr int kVerticalNeedleHeight = CatalogueEntry("Vertical_speed_arrow").height;
// The needle points straight up in its picture; its shaft's foot is the pivot.
constexpr double kVerticalNeedleTipRow = 1;
constexpr double kVerticalNeedleHeadRow = 13;
constexpr double kVerticalNeedleHeadHalfWidth = 5;
constexpr double kVerticalNeedleShaftHalfWidth = 2;
// The ticks run inward from this arc, to 79 or 72, and the numerals are centred outside it at 95.
// The backing, 68 to 102, has to span both.
constexpr double kVerticalArcRadius = 85;
constexpr double kVerticalArcWidth = 1.6;
constexpr double kVerticalShortTickInner = 79;
constexpr double kVerticalLongTickInner = 72;
constexpr double kVerticalBackingInner = 68;
constexpr double kVerticalBackingOuter = 102;
constexpr double kVerticalBackingOverhang = 3;  // degrees beyond the end marks
constexpr double kVerticalNumeralRadius = 95;
constexpr double kVerticalNumeralSize = 13;
constexpr int kVerticalFineLimit = 5;           // short ticks every 1 m/s up to here
constexpr std::array<int, 5> kVerticalLongTicks = {-10, -5, 0, 5, 10};
constexpr std::array<int, 2> kVerticalNumerals = {-10, 10};
constexpr double kVerticalEndMark = 15;         // m/s either way

// --- Load factor -----------------------------------------------------------------
constexpr int kLoadScaleWidth = CatalogueEntry("G_meter").width;
constexpr int kLoadScaleHeight = CatalogueEntry("G_meter").height;
constexpr int kLoadPointerWidth = CatalogueEntry("G_meter_arrow").width;
constexpr int kLoadPointerHeight = CatalogueEntry("G_meter_arrow").height;
constexpr double kLoadLineLeft = 37;
constexpr double kLoadLineWidth = 2;
// The line and its red ends reach beyond the ticks, which cover only -1 to 9.
constexpr double kLoadScaleTopG = 10;
constexpr double kLoadScaleBottomG = -2.7;
constexpr double kLoadLongTick = 10;
constexpr double kLoadShortTick = 6;
constexpr double kLoadRedMarkWidth = 7;
constexpr double kLoadRedTopFromG = 9.5;
constexpr double kLoadRedBottomFromG = -1.5;
constexpr double kLoadNumeralX = 55;
constexpr double kLoadNumeralSize = 14;
// Left of the scale line the backing starts at this row; above it the picture stays transparent
// there.
constexpr double kLoadLeftBackingTop = 152;
constexpr double kLoadPointerLineHalfWidth = 1;
constexpr double kLoadPointerHeadLength = 12;
constexpr int kLoadLowestG = -1;
constexpr int kLoadHighestG = 9;
constexpr std::array<int, 7> kLoadNumerals = {9, 7, 5, 3, 1, 0, -1};

// --- Angle of attack -----------------------------------------------------------------
constexpr int kAttackScaleWidth = CatalogueEntry("AOA").width;
constexpr int kAttackScaleHeight = CatalogueEntry("AOA").height;
constexpr int kAttackPointerWidth = CatalogueEntry("AOA_arrow").width;
constexpr int kAttackPointerHeight = CatalogueEntry("AOA_arrow").height;
// The arrowhead lies along the line from the pivot (the bottom-right corner)
// through its tip, so that it stays square to the scale as it swings.
const QPointF kAttackPointerTip(1.5, 7);
constexpr double kAttackHeadLength = 26;
constexpr double kAttackHeadHalfWidth = 6.5;
constexpr double kAttackRimWidth = 1.2;
constexpr double kAttackArcRadius = 165;
constexpr double kAttackArcWidth = 1.6;
constexpr double kAttackShortTickOuter = 176;
constexpr double kAttackLongTickOuter = 183;
// The band, 161 to 178, holds the arc at 165 and the short ticks out to 176. The long ticks reach
// 183 and so stick out of it by 5 pixels.
constexpr double kAttackBandInner = 161;
constexpr double kAttackBandOuter = 178;
constexpr double kAttackBandOverhang = 1.5;  // degrees beyond the end ticks
constexpr double kAttackNumeralRadius = 194;
constexpr double kAttackNumeralSize = 13;
constexpr double kAttackPatchMargin = 2;
constexpr int kAttackLowest = -10;
constexpr int kAttackHighest = 25;
constexpr int kAttackLongTickEvery = 5;
constexpr std::array<int, 5> kAttackNumerals = {-10, 0, 10, 20, 25};
constexpr double kAttackRedLowTo = -8;
constexpr double kAttackRedHighFrom = 21;

// --- Vertical speed ------------------------------------------------------------

NeedleOverDial verticalSpeedNeedle() {
  // The tip is taken straight above the pivot, in the same column and row where
  // Vertical_speed_arrow() draws it. If the two differed, the marks would no longer line up with
  // the drawn tip.
  const double pivotX = StartUpPlacement("Vertical_speed_arrow").PivotInPicture().x();
  return NeedleOverDial("Vertical_speed", "Vertical_speed_arrow",
                        QPointF(pivotX, kVerticalNeedleTipRow));
}

// Where the needle points for a vertical speed, with the needle's limits.
double verticalSpeedDirection(const NeedleOverDial& needle, double metresPerSecond) {
  // Two steps: the motion table turns the speed into a needle position, and the needle turns that
  // position into a direction on the dial picture. A changed calibration therefore moves the marks
  // along with the needle.
  return needle.Direction(motions::kVerticalSpeedNeedle.Position(metresPerSecond));
}

// --- Load factor -----------------------------------------------------------------

// The scale row that the pointer's middle comes to for load factor n.
double loadFactorRow(double n) {
  const SpritePlacement scale = StartUpPlacement("G_meter");
  const SpritePlacement pointer = StartUpPlacement("G_meter_arrow");
  // The row goes from the pointer's picture to the screen, with the pointer at its position for n,
  // and from there into the scale's picture. Only y is kept at the end. G_meter_arrow() draws its
  // line and tip on this same middle row, so the two must change together.
  const QPointF middle(0, cal::kLoadFactorPointerMiddleRow + kPixelCentre);
  return scale.ToPicture(pointer.ToScreen(middle, 0, motions::kLoadFactorPointer.Position(n))).y();
}

// The tick starts at the right edge of the scale line, 37 + 2 = 39, and is centred on the row for
// n. A long tick thus covers columns 39 to 49, short of the numerals centred at 55.
void drawLoadTick(QPainter& painter, double n, double length, double width) {
  const double y = loadFactorRow(n);
  painter.fillRect(QRectF(kLoadLineLeft + kLoadLineWidth, y - width / 2, length, width), kMarks);
}

// --- Angle of attack -----------------------------------------------------------------

NeedleOverDial attackPointer() {
  // AOA_arrow() starts its arrowhead at this same tip point, so moving the constant moves both the
  // drawn tip and the directions of the marks.
  return NeedleOverDial("AOA", "AOA_arrow", kAttackPointerTip);
}

// Where the pointer points for an angle of attack, with the pointer's limits.
double attackDirection(const NeedleOverDial& pointer, double degrees) {
  return pointer.Direction(motions::kAngleOfAttackPointer.Position(degrees));
}

void drawAttackNumeral(QPainter& painter, QPointF at, int value) {
  // Below zero the scale is read without its sign.
  const QString text = QString::number(value < 0 ? -value : value);
  const QFont font = NumeralFont(kAttackNumeralSize);
  // The tight rectangle is measured from the text's baseline origin, not from `at`, so it has to
  // be moved before use. It fits the digits themselves, which makes the patch for "0" narrower
  // than the one for "20".
  QRectF patch = QFontMetricsF(font).tightBoundingRect(text);
  patch.moveCenter(at);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kNumeralPatch);
  painter.drawRoundedRect(patch.adjusted(-kAttackPatchMargin, -kAttackPatchMargin, kAttackPatchMargin,
                                         kAttackPatchMargin),
                          kAttackPatchMargin, kAttackPatchMargin);
  // The text comes after the patch, which would otherwise cover it.
  DrawCentredText(painter, at, text, font);
}

}  // namespace

// Takes the centre and the directions from the needle, then paints from the back forward: backing,
// arc, ticks, end marks, numerals. Later marks cover earlier ones where they meet.
QImage Vertical_speed() {
  QImage image = TransparentImage(kVerticalSpeedWidth, kVerticalSpeedHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const NeedleOverDial needle = verticalSpeedNeedle();
  const QPointF centre = needle.Centre();
  const double top = verticalSpeedDirection(needle, kVerticalEndMark);
  const double bottom = verticalSpeedDirection(needle, -kVerticalEndMark);

  painter.setPen(Qt::NoPen);
  painter.setBrush(kBacking);
  // The overhang is subtracted at the bottom and added at the top, which widens the sector only
  // while the direction grows with the vertical speed. With the opposite sense of rotation the two
  // signs would have to swap.
  painter.drawPath(AnnularSector(centre, kVerticalBackingInner, kVerticalBackingOuter,
                                 bottom - kVerticalBackingOverhang, top + kVerticalBackingOverhang));
  DrawArc(painter, centre, kVerticalArcRadius, bottom, top, kVerticalArcWidth);

  // Short ticks also fall on -5, 0 and 5. The longer and wider ticks of the next loop are drawn
  // over them, so no value needs to be skipped here.
  for (int v = -kVerticalFineLimit; v <= kVerticalFineLimit; ++v) {
    DrawRadialTick(painter, centre, kVerticalShortTickInner, kVerticalArcRadius,
                   verticalSpeedDirection(needle, v), kFineTickWidth);
  }
  for (int v : kVerticalLongTicks) {
    DrawRadialTick(painter, centre, kVerticalLongTickInner, kVerticalArcRadius, verticalSpeedDirection(needle, v),
                   kMainTickWidth);
  }
  // The end marks cross the whole backing, from 68 to 102, where the ordinary ticks stop at the
  // arc.
  for (double end : {top, bottom}) {
    DrawRadialTick(painter, centre, kVerticalBackingInner, kVerticalBackingOuter, end, kEndMarkWidth);
  }
  const QFont font = NumeralFont(kVerticalNumeralSize);
  // The sign is dropped, so -10 and 10 both read "10" and only their place on the dial tells them
  // apart.
  for (int v : kVerticalNumerals) {
    DrawCentredText(painter, PointOnDial(centre, kVerticalNumeralRadius, verticalSpeedDirection(needle, v)),
                    QString::number(v < 0 ? -v : v), font);
  }
  return image;
}

QImage Vertical_speed_arrow() {
  QImage image = TransparentImage(kVerticalNeedleWidth, kVerticalNeedleHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  // The outline is built symmetrically about the pivot's column, which need not be the middle of
  // the picture. It runs from the tip down the right side to the picture's lower edge and back up
  // the left.
  const double axis = StartUpPlacement("Vertical_speed_arrow").PivotInPicture().x();
  QPainterPath needle;
  needle.moveTo(axis, kVerticalNeedleTipRow);
  needle.lineTo(axis + kVerticalNeedleHeadHalfWidth, kVerticalNeedleHeadRow);
  needle.lineTo(axis + kVerticalNeedleShaftHalfWidth, kVerticalNeedleHeadRow);
  needle.lineTo(axis + kVerticalNeedleShaftHalfWidth, kVerticalNeedleHeight);
  needle.lineTo(axis - kVerticalNeedleShaftHalfWidth, kVerticalNeedleHeight);
  needle.lineTo(axis - kVerticalNeedleShaftHalfWidth, kVerticalNeedleHeadRow);
  needle.lineTo(axis - kVerticalNeedleHeadHalfWidth, kVerticalNeedleHeadRow);
  needle.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMarks);
  painter.drawPath(needle);
  return image;
}

QImage G_meter() {
  QImage image = TransparentImage(kLoadScaleWidth, kLoadScaleHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const double lineRight = kLoadLineLeft + kLoadLineWidth;
  // Picture rows grow downward, so the heights taken below, such as bottom - top, are positive
  // only while a higher load factor gives a smaller row.
  const double top = loadFactorRow(kLoadScaleTopG);
  const double bottom = loadFactorRow(kLoadScaleBottomG);
  // The two backings leave out the line's own columns, 37 to 39. These are painted only between
  // the rows for 10 and -2.7.
  painter.fillRect(QRectF(lineRight, 0, kLoadScaleWidth - lineRight, kLoadScaleHeight), kBacking);
  painter.fillRect(QRectF(0, kLoadLeftBackingTop, kLoadLineLeft, kLoadScaleHeight - kLoadLeftBackingTop), kBacking);
  painter.fillRect(QRectF(kLoadLineLeft, top, kLoadLineWidth, bottom - top), kMarks);

  const double redTopEnd = loadFactorRow(kLoadRedTopFromG);
  const double redBottomStart = loadFactorRow(kLoadRedBottomFromG);
  // The red marks start at the line's left edge and are 7 pixels wide, so they replace the 2-pixel
  // line from 10 to 9.5 and from -1.5 to -2.7. They must therefore be painted after it.
  painter.fillRect(QRectF(kLoadLineLeft, top, kLoadRedMarkWidth, redTopEnd - top), kWarningRed);
  painter.fillRect(QRectF(kLoadLineLeft, redBottomStart, kLoadRedMarkWidth, bottom - redBottomStart), kWarningRed);

  for (int n = kLoadLowestG; n <= kLoadHighestG; ++n) {
    drawLoadTick(painter, n, kLoadLongTick, kMainTickWidth);
    // Half marks go between whole ones only: the last is 8.5, at n = 8. Without the check one more
    // would stand at 9.5, just where the red begins.
    if (n < kLoadHighestG) drawLoadTick(painter, n + 0.5, kLoadShortTick, kFineTickWidth);
  }
  const QFont font = NumeralFont(kLoadNumeralSize);
  for (int n : kLoadNumerals) {
    // Unlike on the other two scales, the sign is kept here, so the lowest numeral reads "-1".
    DrawCentredText(painter, QPointF(kLoadNumeralX, loadFactorRow(n)), QString::number(n), font);
  }
  return image;
}

QImage G_meter_arrow() {
  QImage image = TransparentImage(kLoadPointerWidth, kLoadPointerHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const double middle = cal::kLoadFactorPointerMiddleRow + kPixelCentre;
  // The head fills the last 12 columns and the full height of the picture, with its tip on the
  // right edge. The line behind it is 2 pixels thick, one on each side of the middle row.
  const double headBase = kLoadPointerWidth - kLoadPointerHeadLength;
  QPainterPath pointer;
  pointer.moveTo(0, middle - kLoadPointerLineHalfWidth);
  pointer.lineTo(headBase, middle - kLoadPointerLineHalfWidth);
  pointer.lineTo(headBase, 0);
  pointer.lineTo(kLoadPointerWidth, middle);
  pointer.lineTo(headBase, kLoadPointerHeight);
  pointer.lineTo(headBase, middle + kLoadPointerLineHalfWidth);
  pointer.lineTo(0, middle + kLoadPointerLineHalfWidth);
  pointer.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMarks);
  painter.drawPath(pointer);
  return image;
}

QImage AOA() {
  QImage image = TransparentImage(kAttackScaleWidth, kAttackScaleHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const NeedleOverDial pointer = attackPointer();
  const QPointF centre = pointer.Centre();
  const double lowest = attackDirection(pointer, kAttackLowest);
  const double highest = attackDirection(pointer, kAttackHighest);

  painter.setPen(Qt::NoPen);
  painter.setBrush(kBacking);
  painter.drawPath(AnnularSector(centre, kAttackBandInner, kAttackBandOuter, lowest - kAttackBandOverhang,
                                 highest + kAttackBandOverhang));
  // The red sectors still rely on the pen being off, as set for the backing. They cover -10 to -8
  // and 21 to 25 degrees, from the arc out to the ends of the short ticks.
  painter.setBrush(kWarningRed);
  painter.drawPath(AnnularSector(centre, kAttackArcRadius, kAttackShortTickOuter, lowest,
                                 attackDirection(pointer, kAttackRedLowTo)));
  painter.drawPath(AnnularSector(centre, kAttackArcRadius, kAttackShortTickOuter,
                                 attackDirection(pointer, kAttackRedHighFrom), highest));
  // The arc follows the red sectors because they begin at its radius and would otherwise paint
  // over its outer half.
  DrawArc(painter, centre, kAttackArcRadius, lowest, highest, kAttackArcWidth);

  for (int a = kAttackLowest; a <= kAttackHighest; ++a) {
    // The remainder also works below zero: -10 % 5 is 0 and gives a long tick, while -7 % 5 is -2
    // and gives a short one.
    const bool longTick = a % kAttackLongTickEvery == 0;
    DrawRadialTick(painter, centre, kAttackArcRadius, longTick ? kAttackLongTickOuter : kAttackShortTickOuter,
                   attackDirection(pointer, a), longTick ? kMainTickWidth : kFineTickWidth);
  }
  for (int a : kAttackNumerals) {
    drawAttackNumeral(painter, PointOnDial(centre, kAttackNumeralRadius, attackDirection(pointer, a)), a);
  }
  return image;
}

QImage AOA_arrow() {
  QImage image = TransparentImage(kAttackPointerWidth, kAttackPointerHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  const QPointF pivot(kAttackPointerWidth, kAttackPointerHeight);
  // The head is built backwards from its tip: 26 pixels along the line to the pivot lies the
  // middle of its base, and the corners stand 6.5 pixels to either side, at right angles to that
  // line. The pivot is taken as the picture's corner, so it has to agree with the one the pointer
  // turns about.
  const double axis = DirectionFromUp(kAttackPointerTip, pivot);
  const QPointF back = PointOnDial(kAttackPointerTip, kAttackHeadLength, axis);
  const QPointF across = PointOnDial(QPointF(0, 0), kAttackHeadHalfWidth, axis + 90);
  QPainterPath head;
  head.moveTo(kAttackPointerTip);
  head.lineTo(back + across);
  head.lineTo(back - across);
  head.closeSubpath();
  DrawEdgedShape(painter, head, kMarks, kAttackRimWidth, kPointerRim);
  return image;
}

}  // namespace mfi::art
