// The flaps, airbrake and gear indicator: the aircraft seen from the front,
// with dark blocks where the green bars and lamps are drawn over it, and the
// plain white line.
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QTransform>

#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

constexpr int kWidth = CatalogueEntry("PPI").width;
constexpr int kHeight = CatalogueEntry("PPI").height;
const QColor kOutline(56, 56, 56);
constexpr double kOutlineWidth = 2.5;

// The bars and lamps drawn over the picture, as inclusive screen pixel
// rectangles: airbrake on top of the fuselage, flaps at the wing tips, nose
// and main gear legs.
constexpr QRect kAirbrake(QPoint(826, 415), QPoint(845, 428));
constexpr QRect kLeftFlap(QPoint(749, 499), QPoint(785, 512));
constexpr QRect kRightFlap(QPoint(884, 499), QPoint(920, 512));
constexpr QRect kNoseGear(QPoint(829, 515), QPoint(840, 535));
constexpr QRect kLeftMainGear(QPoint(799, 548), QPoint(810, 568));
constexpr QRect kRightMainGear(QPoint(860, 548), QPoint(871, 568));

// The block of the picture under a bar or lamp: its rectangle shrunk by half
// a screen pixel on every side, so that the smoothed, scaled picture stays
// under it.
QRectF Block(const QRect& cover) {
  constexpr double kInset = 0.5;
  const SpritePlacement picture = StartUpPlacement("PPI");
  return {picture.ToPicture(QPointF(cover.left() + kInset, cover.top() + kInset)),
          picture.ToPicture(QPointF(cover.right() + 1 - kInset, cover.bottom() + 1 - kInset))};
}

// The outline: a wing line from flap to flap with two rectangular notches
// (the engine intakes) under it, and a bell-shaped fuselage standing on it.
constexpr double kAxis = kWidth / 2.0;  // the picture's mirror axis
constexpr double kWingY = 96;           // level with the flaps' upper part
constexpr double kFuselageTop = 19;     // just below the airbrake's closed line
constexpr double kFuselageHalfBase = 50;
constexpr double kNotchInner = 22;  // notch sides, from the axis
constexpr double kNotchOuter = 44;
constexpr double kNotchBottom = 118;
constexpr double kFlapGap = 1.5;  // between a flap block and the wing's end

// The left half of the outline; the right half is its mirror image.
QPainterPath HalfOutline() {
  QPainterPath half;
  half.moveTo(Block(kLeftFlap).right() + kFlapGap, kWingY);
  half.lineTo(kAxis - kNotchOuter, kWingY);
  half.lineTo(kAxis - kNotchOuter, kNotchBottom);
  half.lineTo(kAxis - kNotchInner, kNotchBottom);
  half.lineTo(kAxis - kNotchInner, kWingY);
  half.lineTo(kAxis, kWingY);
  // The fuselage: flaring at its foot, rounded at the canopy.
  half.moveTo(kAxis - kFuselageHalfBase, kWingY);
  half.cubicTo(kAxis - 24, kWingY - 3, kAxis - 22, kFuselageTop + 14, kAxis - 9, kFuselageTop + 2);
  half.quadTo(kAxis - 4, kFuselageTop, kAxis, kFuselageTop);
  return half;
}

QPainterPath Outline() {
  const QPainterPath left = HalfOutline();
  QTransform mirror;
  mirror.translate(2 * kAxis, 0);
  mirror.scale(-1, 1);
  QPainterPath outline = left;
  outline.addPath(mirror.map(left));
  return outline;
}

}  // namespace

QImage PPI() {
  QImage image = TransparentImage(kWidth, kHeight);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  QPen pen(kOutline, kOutlineWidth);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.strokePath(Outline(), pen);
  for (const QRect& cover : {kAirbrake, kLeftFlap, kRightFlap, kNoseGear, kLeftMainGear, kRightMainGear}) {
    painter.fillRect(Block(cover), kOutline);
  }
  return image;
}

QImage White_line() { return OpaqueImage(CatalogueEntry("White_line").width, CatalogueEntry("White_line").height, QColor(255, 255, 255)); }

}  // namespace mfi::art
